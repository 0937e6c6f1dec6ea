// Dispatch.h - late-bound calls by member name: automation values, objects and the call wrappers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

using HRESULT = int32_t;

// The result codes the automation layer answers besides success (0).
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3);     // no such program id
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);  // the class is not registered
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000E);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000B);
constexpr HRESULT STG_E_DOCFILECORRUPT = static_cast<HRESULT>(0x80030109);  // no Word or Excel file
constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002);
constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001D);
constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = static_cast<HRESULT>(0x80080005);

// Invoke kinds; a kind may combine method and get.
constexpr uint16_t DISPATCH_METHOD = 1;
constexpr uint16_t DISPATCH_PROPERTYGET = 2;
constexpr uint16_t DISPATCH_PROPERTYPUT = 4;
// The named argument that carries the value of a property put.
constexpr int32_t DISPID_PROPERTYPUT = -3;

class DispatchObject;
using DispatchPtr = std::shared_ptr<DispatchObject>;

// A boolean as it travels: 1 or 0 through DispatchPutBool, -1 for true where call sites build it.
struct VariantBool {
    int16_t value = 0;
};

// One automation value: empty, boolean, 16- and 32-bit integers, single and double precision,
// text (UTF-8) or an object.
using Variant =
    std::variant<std::monostate, VariantBool, int16_t, int32_t, float, double, std::string, DispatchPtr>;

// The arguments of one call: positional ones from the last parameter to the first, named ones in
// the order of `named`, which holds their parameter positions.
struct DispatchParams {
    std::vector<Variant> args;
    std::vector<int32_t> named;
};

// An object reached by member name.
class DispatchObject {
  public:
    virtual ~DispatchObject() = default;
    virtual HRESULT GetIDsOfNames(const std::string& name, int32_t& id) = 0;
    // `result` may be null: the value is discarded.
    virtual HRESULT Invoke(int32_t id, uint16_t kind, const DispatchParams& params, Variant* result) = 0;
};

// The wrappers, with the argument orders of the program's callers.
HRESULT DispatchPutBool(DispatchObject& object, const std::string& name, bool value);
void DispatchPutInt(DispatchObject& object, const std::string& name, int32_t value);
void DispatchPutVariant(DispatchObject& object, const std::string& name, const Variant& value);
HRESULT DispatchGetObject(const std::string& name, DispatchObject& object, DispatchPtr& out);
HRESULT DispatchGetObjectArg(const std::string& name, DispatchObject& object, DispatchPtr& out,
                             const Variant& argument);
HRESULT DispatchGetRange(DispatchObject& worksheet, DispatchPtr& out, const Variant& first,
                         const Variant& second);
void DispatchCallMethod(Variant* result, const std::string& name, DispatchObject& object);
HRESULT DispatchCallAdd(Variant* result, DispatchObject& object, const Variant& argument);
void DispatchPutValue(DispatchObject& range, const Variant& value);
// The arguments go into the call in the order given: a caller gives the last parameter first.
HRESULT DispatchInvokeV(uint16_t kind, Variant* result, DispatchObject& object, const std::string& name,
                        const std::vector<Variant>& arguments);
HRESULT DispatchInvoke(uint16_t kind, Variant* result, DispatchObject& object, const std::string& name,
                       std::initializer_list<Variant> arguments = {});
HRESULT DispatchInvokeObject(uint16_t kind, DispatchPtr& out, DispatchObject& object, const std::string& name,
                             std::initializer_list<Variant> arguments = {});
// A property get without arguments; the value goes into `result`.
HRESULT DispatchGetPropertyByName(DispatchObject& object, const std::string& name, Variant& result);

// The object a value holds; null for any other value.
DispatchPtr VariantObject(const Variant& value);
// The text a value holds; empty for any other value.
std::string VariantText(const Variant& value);
// A number or boolean as a 32-bit integer or as a single-precision value; 0 for any other value.
int32_t VariantInt(const Variant& value);
float VariantFloat(const Variant& value);
