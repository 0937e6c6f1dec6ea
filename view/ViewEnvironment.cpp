#include "view/ViewEnvironment.h"

ViewEnvironment& GetViewEnvironment() {
    static ViewEnvironment environment;
    return environment;
}
