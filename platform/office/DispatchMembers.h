// DispatchMembers.h - an automation object made of named members, each a handler of its calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/office/Dispatch.h"

// One call of a member as its handler sees it.
struct DispatchCall {
    uint16_t kind;
    const DispatchParams& params;
    Variant* result;

    // The argument of the parameter at `position` (from 0), given by name or by position; null when
    // it was not given.
    const Variant* Arg(int32_t position) const;
    // The value of a property put; null without one.
    const Variant* PutValue() const;
    // Sets the result, when the caller wants it.
    void Return(Variant value) const;
};

using DispatchHandler = std::function<HRESULT(const DispatchCall&)>;

class MemberDispatch : public DispatchObject {
  public:
    // Names are matched ignoring case, as automation does.
    HRESULT GetIDsOfNames(const std::string& name, int32_t& id) override;
    HRESULT Invoke(int32_t id, uint16_t kind, const DispatchParams& params, Variant* result) override;

  protected:
    // A member answering the invoke kinds in `kinds`.
    void Member(std::string name, uint16_t kinds, DispatchHandler handler);

  private:
    struct Entry {
        std::string name;
        uint16_t kinds;
        DispatchHandler handler;
    };
    std::vector<Entry> members_;
};
