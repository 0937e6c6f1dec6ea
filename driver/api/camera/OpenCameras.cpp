// The list of open cameras and the exit handler that stops those still streaming.
#include "driver/api/camera/OpenCameras.h"

#include <cstdlib>
#include <mutex>
#include <set>

#include "driver/api/camera/BaseImpl.h"

namespace open_cameras {
namespace {

// Never destroyed: a camera closed by another exit handler, after ours, still takes itself off the list.
struct List {
    std::mutex mutex;
    std::set<BaseImpl*> cameras;
};

List& Open() {
    static List* list = new List;
    return *list;
}

// Exit handlers run in the reverse order of their registration, so this one, registered at the first
// open, runs before the objects made up to then are destroyed.
void StopAllAtExit() {
    List& list = Open();
    std::lock_guard lock(list.mutex);
    for (BaseImpl* camera : list.cameras)
        camera->StopAtExit();
}

}  // namespace

void Add(BaseImpl* camera) {
    List& list = Open();
    static const bool registered = std::atexit(StopAllAtExit) == 0;
    (void)registered;
    std::lock_guard lock(list.mutex);
    list.cameras.insert(camera);
}

void Remove(BaseImpl* camera) {
    List& list = Open();
    std::lock_guard lock(list.mutex);
    list.cameras.erase(camera);
}

}  // namespace open_cameras
