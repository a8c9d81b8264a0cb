// Every message that lint and check print: its text, what it means and how to mend it. The
// authors' reference lists them from this table (`qvtool check --list-messages`).
#pragma once

#include <initializer_list>
#include <string>

namespace qvtool {

// Keeps the wording of lint and check in compile-time constants, so that a printed line and its
// row in the reference come from one text. A caller picks a constant and gives Say the values for
// its {…} parts, in the order they stand in the text. FindingsTable walks kFindings instead and
// leaves the braces in, with the severity choosing the first column. A new message therefore needs
// both a constant and an entry in kFindings; without the entry it can be printed but is absent
// from the table.
enum class Severity : char {
  Error,    // lint: the script does not do what it says
  Warning,  // lint: worth a look, the script may mean it
  Finding,  // check: the game folder lacks or holds something the engine passes over
};

// Filled by position, and the three strings have one type, so two swapped strings still compile.
// None may be null: Say and Cell read text up to its zero byte, and Cell does the same with the
// other two.
struct Finding {
  Severity severity;
  // The message; each {…} is filled in, in order, by Say.
  const char* text;
  // Say reads text alone, so a {…} in meaning or mend reaches the table as written, such as the
  // {scene} in kSceneUndefined's mend.
  const char* meaning;
  // Must hold no line break, like the other two strings: Cell escapes bars but would pass the
  // break through and split the table row.
  const char* mend;
};

// The text with its {…} filled in by the values in order; a {…} without a value stays.
std::string Say(const Finding& finding, std::initializer_list<std::string> values = {});

namespace finding {

// The file as a whole.
inline constexpr Finding kUtf8{
    Severity::Error,
    "the file looks like UTF-8, which the engine reads as Shift-JIS; convert it with 'qvtool "
    "sjis to-sjis --crlf IN OUT'",
    "The engine reads every script as Shift-JIS; UTF-8 text compiles to nonsense and nothing else "
    "of the file is checked.",
    "Convert it as the message says, or let the game's Makefile do it."};
// The command in the text holds a bar, which the table shows as \| while Say leaves it as it is.
inline constexpr Finding kLfLineEnds{
    Severity::Error,
    "line ends without CR, from this line on the engine joins lines into one; mend them with "
    "'qvtool sjis to-utf8 IN - | qvtool sjis to-sjis --crlf - OUT'",
    "The engine ends lines at CR LF only; from the first LF alone the lines run together and "
    "nothing else of the file is checked.",
    "Convert it as the message says, or let the game's Makefile do it."};

// Lines and command words.
inline constexpr Finding kLongLine{
    Severity::Error, "line of {bytes} bytes; only its first 1023 are compiled",
    "The rest of the line is lost.", "Split the line: text lines of a block are joined anyway."};
// A file that ends with a command and CR LF has no byte after that line end, so the command is
// dropped. One more CR LF puts two bytes after it and the command is compiled.
inline constexpr Finding kNotCompiled{
    Severity::Error, "not compiled: a line needs a line end and at least one more byte after it",
    "The engine never reads a file's last byte, so a last line without an empty line after it "
    "is dropped.",
    "End the file with an empty line."};
// A warning, so by the usage text of check it does not make the exit code 1 on its own.
inline constexpr Finding kStrayText{Severity::Warning, "text outside a text block is ignored",
                                    "A line that is neither a command nor inside a block does "
                                    "nothing.",
                                    "Put it in a [台詞表示] block, or make it a // comment."};
inline constexpr Finding kNoClosingBracket{
    Severity::Error, "no ']' closes the command word; the line compiles to nothing",
    "The line is passed over.", "Close the word: [画面更新]."};
// Shift-JIS takes two bytes for a full-width character: the four of 妖精位置 make 8 bytes, six make
// 12, and a seventh brings 14 and this message.
inline constexpr Finding kLongWord{
    Severity::Error, "command word of 13 bytes or more; the line compiles to nothing",
    "No command word is longer than 12 bytes (six full-width characters).",
    "Check the word against the command tables."};
// The text supplies the brackets, so the value is the bare word.
inline constexpr Finding kUnknownWord{Severity::Error,
                                      "unknown command word [{word}]; the line compiles to nothing",
                                      "The word is not in the command table: a typing mistake, "
                                      "often a similar-looking character.",
                                      "Use a word of the command tables or the index by task."};
inline constexpr Finding kSecondCommand{
    Severity::Warning, "only the first command of a line is compiled",
    "A second command on the same line never runs.", "One command a line."};
// The command still runs, only without its arguments, so one with required arguments then does
// nothing.
inline constexpr Finding kNoClosingParenthesis{
    Severity::Error, "arguments lost: no ')' on the line",
    "Without a ')' the command runs with no arguments at all.", "Close the arguments with ')'."};
// A single space is enough: in "[妖精位置] (1,100,0)" the byte after ']' is the space, and all three
// arguments are lost.
inline constexpr Finding kNoOpeningParenthesis{
    Severity::Error, "arguments lost: the byte after ']' is not '('",
    "The arguments must follow the ']' at once; otherwise the command runs with none.",
    "Remove what stands between ']' and '(', spaces included."};
// The values are the word, what it needs and what it has; the last two swapped would still read as
// a sentence, but a wrong one.
inline constexpr Finding kTooFewArguments{
    Severity::Error, "[{word}] needs {count}, has {present}; it does nothing",
    "A command missing one of its required arguments is passed over.",
    "Give the arguments the command tables list in bold."};
// {range} is a phrase that follows "is": "sprite slot", "40" and "outside 0..31" give "sprite slot
// 40 is outside 0..31". For numbers that make the engine drop the command; those it replaces
// belong to kOutOfRangeCounts.
inline constexpr Finding kOutOfRangeNothing{
    Severity::Error, "{argument} {number} is {range}; the command does nothing",
    "The engine passes over a command with this argument out of range.",
    "Use a number in the range (sprite slots are 0 to 31)."};
// The fourth value is the number really used, and it depends on the argument. A colour level of
// 300 keeps its low 8 bits and counts as 44, where clamping to 0..255 would give 255.
inline constexpr Finding kOutOfRangeCounts{
    Severity::Warning, "{argument} {number} is {range}; it counts as {value}",
    "The engine clamps the number to its range, or keeps its low 8 bits (colour levels).",
    "Write the number the engine will use."};
// The values are the names of the two arguments, as in "a number x without y". In the mend's
// example 100 is x and 0 is y.
inline constexpr Finding kNumberNeedsNext{
    Severity::Error, "a number {argument} without {next}; the command does nothing",
    "[妖精位置] takes a number for x only with a y; only the words 中央, 左側 and 右側 work "
    "alone.",
    "Give y too: [妖精位置](1,100,0)."};
// The kind words are written out in the text and counted in the mend, so a new kind means changing
// both.
inline constexpr Finding kUnknownKind{
    Severity::Error,
    "unknown kind word '{word}' (個別整数, 個別真偽, 個別文字, 全体整数 or 全体真偽); nothing is "
    "declared",
    "The declaration does nothing, and every use of the name reads as 0.",
    "Use one of the five kind words."};

// Text blocks.
inline constexpr Finding kCommandInBlock{
    Severity::Error,
    "text block of [{word}] has no [/] before line {line}, so [{command}] there is shown as text",
    "Inside a block every line up to [/] is text, commands too: the [/] of the block is missing.",
    "Close the block with [/] on a line of its own."};
// Carries the block's word alone; where a later command line shows that the [/] is missing,
// kCommandInBlock can name that line as well.
inline constexpr Finding kUnclosedBlock{
    Severity::Error, "text block of [{word}] is never closed with [/]",
    "A block without [/] shows nothing.", "Close the block with [/] on a line of its own."};
// A line あ,い shows あ alone; with the full-width comma it stays in one piece.
inline constexpr Finding kCommaInText{
    Severity::Warning, "an ASCII comma in message text hides the rest of the line",
    "Text lines are split at ASCII commas; only what comes before the first one is shown.",
    "Write the full-width comma 、 or ，."};
// The quotes around the value make a half-width space visible when it is the character at fault.
inline constexpr Finding kHalfWidthText{
    Severity::Warning, "half-width characters are not drawn in messages: '{characters}'",
    "The window draws only two-byte characters and the control codes.",
    "Write full-width letters, digits and spaces."};
// A line さようなら[/] closes the block, but さようなら is not shown.
inline constexpr Finding kTextBeforeClose{
    Severity::Error, "the text before [/] on its line is dropped",
    "A line holding [/] ends the block; its text is lost.", "Put [/] on a line of its own."};

// Choices, scenes and variables.
inline constexpr Finding kItemOutsideChoice{Severity::Error,
                                            "[{word}] outside a choice block does nothing",
                                            "文章, 時間 and 隠蔽 are items of a [選択分岐] block.",
                                            "Put them between [選択分岐] and its [/]."};
// The counterpart of kItemOutsideChoice: 文章, 時間 and 隠蔽 belong inside the block, other commands
// outside it.
inline constexpr Finding kCommandInChoice{
    Severity::Error, "[{word}] inside a choice block abandons the choice",
    "Any other command inside the block ends the choice: nothing is shown.",
    "Move the command before [選択分岐] or after the block's [/]."};
// The limit is part of the wording here, not a value. Since the rest runs as commands, the sixth
// item itself is then an item outside a choice and does nothing.
inline constexpr Finding kSixthItem{
    Severity::Error,
    "a sixth choice item: a choice reads at most 5, and the rest of the block runs as commands",
    "A choice shows at most five items.", "Split the choice in two."};
// 255 is the last valid scene. A jump to 256 has no effect and the next line runs, unlike a script
// change to 256, which kChangeOutOfRange covers.
inline constexpr Finding kJumpOutOfRange{
    Severity::Error, "scene {scene} is outside 0..255; the jump is passed over",
    "Scenes are numbered 0 to 255; the script goes on at the next line.",
    "Use a scene number of 0 to 255."};
// Kept apart from kJumpOutOfRange because the change of script still happens; only the scene is
// lost.
inline constexpr Finding kChangeOutOfRange{
    Severity::Error, "scene {scene} is outside 0..255; the script runs from its top",
    "[脚本交換] to a scene outside 0..255 starts the other script from its top.",
    "Use a scene number of 0 to 255."};
// For a number that is in range but has no scene. The values are the scene and then the file
// searched, which for [脚本交換] is the other script.
inline constexpr Finding kSceneUndefined{
    Severity::Error,
    "scene {scene} is defined by no [場面番号] of {file}; the script runs from its top",
    "A jump, a choice or a [脚本交換] to a scene the script (this file, or the one named) lacks "
    "starts that script from its top.",
    "Add [場面番号]({scene}) where it should go, or name a scene that exists."};
inline constexpr Finding kUndeclared{
    Severity::Error, "variable '{name}' is used but never declared",
    "A name no [変数名称] declares reads as 0, and commands on it do nothing.",
    "Declare it in set.vns: [変数名称](個別整数,0,{name})."};
// The values are the operator, the comparison it stands in and the one to write: "=", "$A=1" and
// "==" give "a lone '=' in '$A=1' makes it always false; compare with '=='".
inline constexpr Finding kLoneOperator{
    Severity::Error, "a lone '{operator}' in '{part}' makes it always false; compare with '{fix}'",
    "Comparisons are ==, !=, <, >, <= and >=; a lone = or ! is always false.",
    "Write the comparison the message names."};
// The '$' before {name} in the mend is the script's own mark and not part of the placeholder; Say
// too would copy a '$' as it stands.
inline constexpr Finding kNameWithoutDollar{
    Severity::Error, "variable '{name}' without '$' reads as 0 here",
    "In expressions and comparisons a variable is $NAME; a bare name is 0.", "Write ${name}."};

// The game folder.
inline constexpr Finding kMissing{
    Severity::Finding, "{file} is missing",
    "The engine passes over a file it cannot find: nothing is drawn or played. For the "
    "engine's own files the message ends with what the file is for.",
    "Add the file, or mend its name (names in archives are matched exactly)."};
// Separate from kMissing because the file was found: the cure is to encode it again, not to add it
// or mend its name.
inline constexpr Finding kNotPicture{
    Severity::Finding, "{file} is not a .qvg picture the engine can load",
    "The file is there but does not decode.", "Make it again with qvtool qvg encode from a PNG."};
// Both sizes are ready-made texts, the actual one first: "320x240" and "640x480" give "is 320x240,
// not the 640x480".
inline constexpr Finding kWrongSize{
    Severity::Finding, "{file} is {size}, not the {expected} the engine lays out",
    "The engine lays this picture out at a fixed size: another size plays cropped or misplaced.",
    "Make the picture the size the picture-size table gives."};
// The size is a value in the message but written out as 640x480 in the mend, so the two must be
// changed together.
inline constexpr Finding kNotRule{
    Severity::Finding, "{file} is not a {size} rule image without alpha",
    "A wipe through any other picture quietly reuses the previous rule.",
    "Make a 640x480 rule image without transparency, palette in threshold order."};
inline constexpr Finding kNotSound{Severity::Finding,
                                   "{file} is not an Ogg Vorbis sound the engine can play",
                                   "The file is there but does not decode: nothing plays.",
                                   "Encode it as Ogg Vorbis (.ogg or .oga)."};
// Names no file itself: the WHERE printed before the message has to say which archive or script it
// is.
inline constexpr Finding kUnreadable{Severity::Finding, "cannot be read",
                                     "The archive or script could not be opened at all.",
                                     "Check the file's permissions, or make the archive again."};
// The end mark must fit as well: background1.qvg has 15 bytes and is found, background10.qvg has
// 16 and is not.
inline constexpr Finding kEntryNameFull{
    Severity::Finding, "an entry's name fills its field with no end; the engine never finds it",
    "Names in archives hold at most 15 bytes of Shift-JIS.", "Shorten the file's name."};
inline constexpr Finding kEntryMethod{
    Severity::Finding, "entry {name} has the method {method}, which the engine passes over",
    "The engine reads stored and LZSS entries only.",
    "Make the archive again with qvtool pak create."};
// The order in the archive decides, so a newer copy added behind the old one has no effect.
inline constexpr Finding kEntryTwice{
    Severity::Finding, "entry {name} comes twice; the engine reads only the first",
    "The second entry of the name is never read.", "Make the archive again without the copy."};
inline constexpr Finding kEntryCut{Severity::Finding,
                                   "entry {name} is cut short: the archive ends inside it",
                                   "The archive was truncated.", "Make the archive again."};
// Follows from the lookup order, archive before folder: while Script.pak holds 0000.vns, edits to
// the loose Script/0000.vns change nothing in the game.
inline constexpr Finding kHiddenByArchive{
    Severity::Finding, "never read: the engine takes {name} from {archive}",
    "When the archive holds a file, the folder's copy is never read.",
    "Make the archive again, or remove it while you work on the folder."};
// Three lines of 24 hold 72 characters under a name, four hold 96 without one. {text} is the part
// left over, so the author sees where to break.
inline constexpr Finding kMessageFull{
    Severity::Finding, "the message does not fit the window; not shown: {text}",
    "The window holds 24 full-width characters a line, three lines under a name and four "
    "without; the rest of the page is never shown.",
    "Break the page with >> (the reader clicks) or end it with ># and start another."};
// Each block may fit alone: two of 60 characters without a name make 120 on one page, 24 more than
// its 96. {line} points back to where the page began, which can be well before the block that
// overflows.
inline constexpr Finding kPageFull{
    Severity::Finding, "the page begun at line {line} does not fit the window; not shown: {text}",
    "Blocks add to the page until the reader has seen its >#; together they overflow the "
    "window (>> waits for a click but does not clear it).",
    "End the page with ># where a new page should begin."};
// Takes no value, as what runs over comes from an inserted text. 90 written characters and a T:
// code whose longest text has 10 make 100, over the 96 of a page without a name, even if a shorter
// text would fit.
inline constexpr Finding kMessageInsertFull{
    Severity::Finding, "the message does not fit the window: an inserted text runs past its end",
    "A T: code inserts the longest text any script assigns, and that runs past the window.",
    "Shorten the page or the texts assigned."};
// Its meaning begins "As above", so in kFindings it must stay right behind kMessageInsertFull.
inline constexpr Finding kPageInsertFull{
    Severity::Finding,
    "the page begun at line {line} does not fit the window: an inserted text runs past its end",
    "As above, on a page built from several blocks.", "End the page earlier with >#."};
// {length} has to bring its own unit, such as "20 full-width characters", because the text adds
// none.
inline constexpr Finding kChoiceTooLong{
    Severity::Finding, "a save keeps only {length} of this choice item",
    "A save cuts a choice item's text to 20 full-width characters.", "Shorten the item."};
// A limit on the drawn width, apart from the save's limit on length: 420 pixels over 20 characters
// leave 21 for each. A long item can meet both messages.
inline constexpr Finding kChoiceTooWide{Severity::Finding,
                                        "the choice item is wider than its frame",
                                        "The item's text runs past its 420-pixel frame.",
                                        "Shorten the item to about 20 full-width characters."};
// The limit differs from that of a choice item, 23 characters against 20, so the two messages
// cannot share one mend.
inline constexpr Finding kCaptionTooLong{
    Severity::Finding, "a save keeps only {length} of this caption",
    "A save cuts a caption to 23 full-width characters.", "Shorten the caption."};
}  // namespace finding

// Every message, in the order the reference lists them.
inline constexpr const Finding* kFindings[] = {
    &finding::kUtf8,
    &finding::kLfLineEnds,
    &finding::kLongLine,
    &finding::kNotCompiled,
    &finding::kStrayText,
    &finding::kNoClosingBracket,
    &finding::kLongWord,
    &finding::kUnknownWord,
    &finding::kSecondCommand,
    &finding::kNoClosingParenthesis,
    &finding::kNoOpeningParenthesis,
    &finding::kTooFewArguments,
    &finding::kOutOfRangeNothing,
    &finding::kOutOfRangeCounts,
    &finding::kNumberNeedsNext,
    &finding::kUnknownKind,
    &finding::kCommandInBlock,
    &finding::kUnclosedBlock,
    &finding::kCommaInText,
    &finding::kHalfWidthText,
    &finding::kTextBeforeClose,
    &finding::kItemOutsideChoice,
    &finding::kCommandInChoice,
    &finding::kSixthItem,
    &finding::kJumpOutOfRange,
    &finding::kChangeOutOfRange,
    &finding::kSceneUndefined,
    &finding::kUndeclared,
    &finding::kLoneOperator,
    &finding::kNameWithoutDollar,
    &finding::kMissing,
    &finding::kNotPicture,
    &finding::kWrongSize,
    &finding::kNotRule,
    &finding::kNotSound,
    &finding::kUnreadable,
    &finding::kEntryNameFull,
    &finding::kEntryMethod,
    &finding::kEntryTwice,
    &finding::kEntryCut,
    &finding::kHiddenByArchive,
    &finding::kMessageFull,
    &finding::kPageFull,
    &finding::kMessageInsertFull,
    &finding::kPageInsertFull,
    &finding::kChoiceTooLong,
    &finding::kChoiceTooWide,
    &finding::kCaptionTooLong,
};

// The reference's list of the messages, as a Markdown table.
std::string FindingsTable();

}  // namespace qvtool
