#pragma once
// TextPanel: a count display over a world object ("7/20" over a storage shed, "Filled!" once it is
// full). The text and its pop clip are the first ones found among the object's children.

#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class ClipPlayer;
class Text;

class TextPanel : public Component {
 public:
  static constexpr std::string_view Maxed = "Filled!";  ///< shown once Count reaches Max

  static void describe(Schema<TextPanel>&) {}

  /// Shows "Count/Max" while Count < Max, else Maxed; then replays the pop clip from the start.
  void SetNum(int Count, int Max);

  void onCreate() override;

  Text* text() const { return text_.get(); }

 private:
  Ref<ClipPlayer> anim_;
  Ref<Text> text_;
};

}  // namespace tp
