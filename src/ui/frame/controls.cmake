# The look of the UI and the shared controls, part of the QML module
# `Morvanta`: the style singleton `Style` (colour roles, grey scale, accent
# colours, radii), the icon set and the controls every screen uses.
# Included by CMakeLists.txt in this folder, before the module is made.

set(frame_controls_qml
  qml/controls/Icon.qml
  qml/controls/Tooltip.qml
  qml/controls/IconCaption.qml
  qml/controls/Button.qml
  qml/controls/Badge.qml
  qml/controls/EmojiText.qml
  qml/controls/FocusRing.qml
  qml/controls/TextField.qml
  qml/controls/SectionHeading.qml
  qml/controls/Select.qml
  qml/controls/Popover.qml
)

set(frame_controls_sources
  PlatformStyle.cpp PlatformStyle.h
  StyleColor.cpp StyleColor.h
  IconSet.cpp IconSet.h
  IconPainter.cpp IconPainter.h
)

# IconPainter draws the icons with Qt SVG. The call runs once the
# folder's CMakeLists.txt has made the target.
cmake_language(DEFER CALL target_link_libraries morvanta_frame PUBLIC Qt6::Svg)
