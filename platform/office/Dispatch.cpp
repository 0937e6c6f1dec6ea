// Dispatch.cpp - the call wrappers: look the member up by name, then invoke it with its arguments.
#include "platform/office/Dispatch.h"

namespace {

// Looks the name up and invokes it; the lookup's failure is returned without invoking.
HRESULT Call(DispatchObject& object, const std::string& name, uint16_t kind, DispatchParams params,
             Variant* result) {
    int32_t id = 0;
    if (const HRESULT hr = object.GetIDsOfNames(name, id); hr < 0) return hr;
    return object.Invoke(id, kind, params, result);
}

HRESULT Put(DispatchObject& object, const std::string& name, const Variant& value) {
    return Call(object, name, DISPATCH_PROPERTYPUT, {{value}, {DISPID_PROPERTYPUT}}, nullptr);
}

// The object of a get's value, handed over.
HRESULT GetObject(DispatchObject& object, const std::string& name, DispatchPtr& out,
                  std::vector<Variant> args) {
    Variant value;
    const HRESULT hr = Call(object, name, DISPATCH_PROPERTYGET, {std::move(args), {}}, &value);
    if (hr >= 0) out = VariantObject(value);
    return hr;
}

}  // namespace

HRESULT DispatchPutBool(DispatchObject& object, const std::string& name, bool value) {
    return Put(object, name, VariantBool{int16_t(value ? 1 : 0)});
}

void DispatchPutInt(DispatchObject& object, const std::string& name, int32_t value) {
    Put(object, name, value);
}

void DispatchPutVariant(DispatchObject& object, const std::string& name, const Variant& value) {
    Put(object, name, value);
}

HRESULT DispatchGetObject(const std::string& name, DispatchObject& object, DispatchPtr& out) {
    return GetObject(object, name, out, {});
}

HRESULT DispatchGetObjectArg(const std::string& name, DispatchObject& object, DispatchPtr& out,
                             const Variant& argument) {
    return GetObject(object, name, out, {argument});
}

HRESULT DispatchGetRange(DispatchObject& worksheet, DispatchPtr& out, const Variant& first,
                         const Variant& second) {
    return GetObject(worksheet, "Range", out, {first, second});
}

void DispatchCallMethod(Variant* result, const std::string& name, DispatchObject& object) {
    Call(object, name, DISPATCH_METHOD, {}, result);
}

HRESULT DispatchCallAdd(Variant* result, DispatchObject& object, const Variant& argument) {
    return Call(object, "Add", DISPATCH_METHOD, {{argument}, {}}, result);
}

void DispatchPutValue(DispatchObject& range, const Variant& value) {
    Put(range, "Value", value);
}

HRESULT DispatchInvokeV(uint16_t kind, Variant* result, DispatchObject& object, const std::string& name,
                        const std::vector<Variant>& arguments) {
    DispatchParams params{arguments, {}};
    if (kind & DISPATCH_PROPERTYPUT) params.named.push_back(DISPID_PROPERTYPUT);
    return Call(object, name, kind, std::move(params), result);
}

HRESULT DispatchInvoke(uint16_t kind, Variant* result, DispatchObject& object, const std::string& name,
                       std::initializer_list<Variant> arguments) {
    return DispatchInvokeV(kind, result, object, name, arguments);
}

HRESULT DispatchInvokeObject(uint16_t kind, DispatchPtr& out, DispatchObject& object, const std::string& name,
                             std::initializer_list<Variant> arguments) {
    Variant value;
    const HRESULT hr = DispatchInvokeV(kind, &value, object, name, arguments);
    if (hr >= 0) out = VariantObject(value);
    return hr;
}

HRESULT DispatchGetPropertyByName(DispatchObject& object, const std::string& name, Variant& result) {
    return Call(object, name, DISPATCH_PROPERTYGET, {}, &result);
}

DispatchPtr VariantObject(const Variant& value) {
    const DispatchPtr* object = std::get_if<DispatchPtr>(&value);
    return object ? *object : nullptr;
}

std::string VariantText(const Variant& value) {
    const std::string* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

int32_t VariantInt(const Variant& value) {
    if (const auto* b = std::get_if<VariantBool>(&value)) return b->value;
    if (const auto* i = std::get_if<int16_t>(&value)) return *i;
    if (const auto* i = std::get_if<int32_t>(&value)) return *i;
    if (const auto* f = std::get_if<float>(&value)) return int32_t(*f);
    if (const auto* d = std::get_if<double>(&value)) return int32_t(*d);
    return 0;
}

float VariantFloat(const Variant& value) {
    if (const auto* f = std::get_if<float>(&value)) return *f;
    if (const auto* d = std::get_if<double>(&value)) return float(*d);
    return float(VariantInt(value));
}
