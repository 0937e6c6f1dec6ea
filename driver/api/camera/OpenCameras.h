// The cameras open in this process, so that its exit ends their streams before the process-wide objects
// under their threads go away.
#pragma once

class BaseImpl;

namespace open_cameras {

// From construction to destruction of each camera object.
void Add(BaseImpl* camera);
void Remove(BaseImpl* camera);

}  // namespace open_cameras
