/*
 * Builds the error messages for bad authored data and resolves object references within the
 * current id scope. The readers' failures pass through fail, which joins the file, the JSON path
 * and the message into one LoadError. Text quoted from the data goes through printable, which
 * escapes control characters and limits the length.
 */
#include "platform/scene/load_context.h"

#include <fmt/format.h>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace tp {

// Null when the context has no world, so callers test the result before a lookup.
Assets* LoadContext::assets() const {
  return world_ ? &world_->assets() : nullptr;
}

std::string LoadContext::where() const {
  if (path_.empty()) return "/";
  std::string s;
  // Each element is cut on its own first, so one huge key cannot crowd out the rest of the path.
  // The second pass does not escape twice, since printable leaves backslashes alone.
  for (auto& p : path_) s += "/" + printable(p, 100);
  return printable(s, 600);
}

void LoadContext::fail(std::string_view message) const {
  // the parts taken from the file are cut where they are quoted; this is the last line of defence
  throw LoadError(printable(fmt::format("{}: {}: {}", file_, where(), message), 2000));
}

void LoadContext::expected(std::string_view what, const Json& got) const {
  fail(fmt::format("expected {}, got {}", what, describeJson(got)));
}

std::string describeJson(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return fmt::format("a list of {}", v.size());
    case Json::value_t::string:
      // The quotes are added outside the cut, so the closing one is present even for a shortened
      // text.
      return "\"" + printable(v.get_ref<const std::string&>(), 60) + "\"";
    default:
      return printable(v.dump(-1, ' ', false, Json::error_handler_t::replace), 60);
  }
}

std::string printable(std::string_view text, size_t limit) {
  std::string out;
  size_t end = text.size();
  if (end > limit) {
    end = limit;
    // text[end] is the first byte dropped; while it is a UTF-8 continuation byte, the cut moves
    // back. With limit 4, "abcé" (5 bytes) is cut to "abc" and reports 2 more bytes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
      --end;  // not inside a character
  }
  out.reserve(end + 16);
  for (size_t i = 0; i < end; ++i) {
    // Unsigned, because where char is signed the bytes of a multi-byte character would be negative
    // and be escaped as below 0x20.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f)
          out += fmt::format("\\x{:02x}", c);
        else
          out += static_cast<char>(c);
    }
  }
  if (end < text.size()) out += fmt::format("... ({} more bytes)", text.size() - end);
  return out;
}

SceneObject* LoadContext::resolveObject(std::string_view ref) const {
  std::string_view r = ref;
  if (!r.empty() && r[0] == '@') r.remove_prefix(1);
  const size_t slash = r.find('/');
  // Only the first slash splits: "@crab/claw/tip" looks up the id "crab" and passes "claw/tip" to
  // find. Without a slash the whole text is the id.
  const std::string_view id = r.substr(0, slash);
  if (!scope_) fail(fmt::format("reference \"{}\" cannot be resolved here", ref));
  auto it = scope_->ids.find(id);
  if (it == scope_->ids.end()) fail(fmt::format("no object with id \"{}\" in this file", id));
  SceneObject* o = it->second;
  if (slash != std::string_view::npos) {
    const std::string_view rest = r.substr(slash + 1);
    SceneObject* child = o->find(rest);
    if (!child) fail(fmt::format("object \"{}\" has no child \"{}\"", id, rest));
    o = child;
  }
  return o;
}

}  // namespace tp
