#pragma once
// Small helpers shared by the readers of clips.json and animators.json: strict objects (unknown
// fields are named), method arguments, and the data checks `tidepool scene check` runs.

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/scene/load_context.h"
#include "platform/scene/type_registry.h"

namespace tp {

/// Throws unless `j` is an object whose fields are all in `allowed`.
void requireObject(const Json& j, LoadContext& ctx, std::initializer_list<std::string_view> allowed);
/// An event or behaviour argument: an int, a float, a bool or a text.
MethodArg readArg(const Json& j, LoadContext& ctx);
/// The argument converted to what the method takes (an int event calling a float method gets the number).
MethodArg convertArg(const MethodArg& a, ArgKind to);

/// Registers the "clips" and "animators" checks with Assets (once).
void registerAnimDataChecks();

}  // namespace tp
