import QtQuick
import Morvanta

// One emoji (or emoji sequence) drawn in the colour emoji font. Every place
// that shows an emoji draws it through this item.
//
//   EmojiText { emoji: label.emoji; size: 18 }
//
// emoji   the emoji as stored or chosen, variation selectors included
// size    the font's pixel size (16)
// text    what is drawn: `emoji` without U+FE0F. Qt 6.4 cuts a sequence
//         at U+FE0F before it shapes it, so "❤️‍🔥" would come out as a
//         heart and a fire. The emoji font's sequences do not need the
//         selector, and with that font set a lone symbol such as "☺" is
//         drawn in colour without it. Only the drawing drops it: `emoji`
//         stays as it was given, and so does whatever its owner stores.
//
// An emoji is decoration beside a name or inside a control that carries
// the name, so screen readers skip it.
Text {
    id: emojiText

    property string emoji
    property int size: 16

    // The family of the colour emoji font (package fonts-noto-color-emoji).
    readonly property string emojiFamily: "Noto Color Emoji"

    text: emoji.replace(/\uFE0F/g, "")
    textFormat: Text.PlainText
    font.family: emojiFamily
    font.pixelSize: size
    color: Style.foreground
    Accessible.ignored: true
}
