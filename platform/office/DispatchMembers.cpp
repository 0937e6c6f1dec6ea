// DispatchMembers.cpp - finding a member by name and handing it the arguments of its call.
#include "platform/office/DispatchMembers.h"

#include <strings.h>

const Variant* DispatchCall::Arg(int32_t position) const {
    const std::vector<Variant>& args = params.args;
    const std::vector<int32_t>& named = params.named;
    for (size_t i = 0; i < named.size() && i < args.size(); ++i)
        if (named[i] == position) return &args[i];
    // Positional arguments follow the named ones, the last parameter first.
    const int32_t positional = int32_t(args.size()) - int32_t(named.size());
    if (position < 0 || position >= positional) return nullptr;
    return &args[named.size() + size_t(positional - 1 - position)];
}

const Variant* DispatchCall::PutValue() const {
    return (kind & DISPATCH_PROPERTYPUT) ? Arg(DISPID_PROPERTYPUT) : nullptr;
}

void DispatchCall::Return(Variant value) const {
    if (result) *result = std::move(value);
}

HRESULT MemberDispatch::GetIDsOfNames(const std::string& name, int32_t& id) {
    for (size_t i = 0; i < members_.size(); ++i)
        if (strcasecmp(members_[i].name.c_str(), name.c_str()) == 0) {
            id = int32_t(i);
            return 0;
        }
    return DISP_E_UNKNOWNNAME;
}

HRESULT MemberDispatch::Invoke(int32_t id, uint16_t kind, const DispatchParams& params, Variant* result) {
    if (id < 0 || size_t(id) >= members_.size() || (members_[size_t(id)].kinds & kind) == 0)
        return DISP_E_MEMBERNOTFOUND;
    if ((kind & DISPATCH_PROPERTYPUT) && params.args.empty()) return DISP_E_BADPARAMCOUNT;
    return members_[size_t(id)].handler(DispatchCall{kind, params, result});
}

void MemberDispatch::Member(std::string name, uint16_t kinds, DispatchHandler handler) {
    members_.push_back({std::move(name), kinds, std::move(handler)});
}
