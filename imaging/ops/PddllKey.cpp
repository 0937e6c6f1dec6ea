// PddllKey.cpp - creating the image-operation settings key once and handing it out.
#include "imaging/ops/PddllKey.h"

#include <memory>

namespace {

std::unique_ptr<registry::RegKey>& Key() {
    static std::unique_ptr<registry::RegKey> key;
    return key;
}

}  // namespace

bool OpenPddllKey(const std::string& company, const std::string& application) {
    Key() = registry::RegKey::Create(registry::Hive::CurrentUser,
                                     "SOFTWARE\\" + company + "\\" + application + "\\pddll");
    return Key() != nullptr;
}

const registry::RegKey* PddllKey() {
    return Key().get();
}
