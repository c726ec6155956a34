// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the page's three windows into its index.html, and their look into windows.css, from
// the same tables and screen models the page runs: the main window as the core shows it at
// start, the side windows as their tables give them. The browser draws the main window from
// the first HTML, before any script or the core has loaded; the page then binds these elements
// and builds none of its own. The look goes into a style sheet because the page's policy allows
// no inline style.
//
//   make_windows <index.html template> <index.html> <windows.css>

#include "game/quiz_game.h"
#include "game/services.h"
#include "screens/caption_fit.h"
#include "screens/element_state.h"
#include "screens/help_screen.h"
#include "screens/main_screen.h"
#include "screens/messages.h"
#include "screens/side_windows.h"
#include "screens/twips.h"
#include "screens/window_table.h"
#include "shared/utf8.h"
#include "web/glue/table_terms.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace qelvo;

// The idle windows call none of the services: no game runs, no message shows.
class Idle : public RandomSource, public Timer, public Beeper, public Messages, public SideWindows {
public:
    double next() override { return 0; }
    void start(int) override {}
    void stop() override {}
    void beep() override {}
    // The answer callback is dropped uncalled, so a screen built on this would wait for ever if it
    // asked something.
    void show(const Message&, Answered) override {}
    void showHelp() override {}
    void showList(QuestionFormat) override {}
    void showResult(const RankingView&, std::function<void()>) override {}
    void closeAll() override {}
};

// A number as JavaScript writes it in a template string: the shortest text that reads back the
// same double, so the sheet's lengths are those the page would have set.
std::string number(double value)
{
    // The shortest form of a double takes at most 24 characters, so the result needs no error
    // check. to_chars writes no terminating zero, which is why the string is made from the two
    // pointers.
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return {text.data(), end};
}

// The division is done in double, so a length that is not a whole number of pixels keeps its
// fraction.
std::string pixels(int twips)
{
    return number(static_cast<double>(twips) / TwipsPerPixel) + "px";
}

// The mask keeps six digits at most: with a top byte set, %06X would print more and the
// eight-character buffer would cut them off. 0x0000FF becomes "#0000FF", the buffer holding the
// sign, six digits and the terminating zero.
std::string colour(std::uint32_t rgb)
{
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%06X", static_cast<unsigned>(rgb & 0xFFFFFFu));
    return text.data();
}

// One pass over the input, so the "&" of an entity just written is not escaped again. Going byte
// by byte is sound for UTF-8, since the bytes of a multi-byte character are all 0x80 or above and
// match none of the cases. The double quote needs its entity only inside an attribute.
std::string escaped(std::string_view text, bool attribute)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string text(std::string_view value)
{
    return escaped(value, false);
}

// ` name="value"`.
std::string attr(std::string_view name, std::string_view value)
{
    // The value stands between double quotes, so an apostrophe in it can stay as it is. The name
    // is written unescaped and has to be a plain attribute name.
    return " " + std::string(name) + "=\"" + escaped(value, true) + "\"";
}

// Splits UTF-8 into characters, because the tables count line starts and exponent places in
// characters, not bytes. The minimum of 1 keeps the loop moving should a byte give length 0, and
// substr shortens a last character that is cut off.
std::vector<std::string> characters(std::string_view caption)
{
    std::vector<std::string> out;
    for (std::size_t at = 0; at < caption.size();) {
        const std::size_t length =
            std::max<std::size_t>(1, utf8::lengthFromLead(static_cast<unsigned char>(caption[at])));
        out.emplace_back(caption.substr(at, length));
        at += length;
    }
    return out;
}

// Four bytes of UTF-8 mean a character above U+FFFF, which UTF-16 writes as a surrogate pair.
std::size_t utf16Length(const std::string& character)
{
    return character.size() == 4 ? 2 : 1;
}

// The caption broken into the lines its row gives, as the page draws it (controls.js).
std::string withLineBreaks(std::string_view caption, const ControlRow& row)
{
    const std::vector<std::string> chars = characters(caption);
    // Line starts are character indexes into the row's caption. When the state shows a shorter
    // caption that the last start lies beyond, the text stays on one line. Testing the last one is
    // enough as long as the starts ascend.
    if (row.lineStarts.empty() || static_cast<std::size_t>(row.lineStarts.back()) >= chars.size()) {
        return std::string(caption);
    }
    std::string out;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        for (const int start : row.lineStarts) {
            // A start of 2 turns "ABCD" into "AB\nCD": the break goes in before the character at
            // that index.
            if (static_cast<std::size_t>(start) == i) {
                out += '\n';
            }
        }
        out += chars[i];
    }
    return out;
}

// Where the character `index` of `caption` starts and ends in the text drawn, in UTF-16 units
// (as a Range counts), after the breaks of the lines before it.
std::pair<std::size_t, std::size_t> drawnRange(const ControlRow& row, std::string_view caption,
                                               std::size_t index)
{
    const std::vector<std::string> chars = characters(caption);
    std::size_t start = 0;
    for (std::size_t i = 0; i < index && i < chars.size(); ++i) {
        start += utf16Length(chars[i]);
    }
    // A line that starts at or before the character puts one more unit, its "\n", in front of it.
    // With a start of 2, index 3 of "ABCD" moves from 3 to 4, and the range returned is 4 to 5.
    // The comparison is by character index, so it uses `index` and not the UTF-16 count in
    // `start`.
    for (const int line : row.lineStarts) {
        start += static_cast<std::size_t>(line) <= index ? 1 : 0;
    }
    // An index past the end gives an empty range at the end of the text.
    return {start, start + (index < chars.size() ? utf16Length(chars[index]) : 0)};
}

// writeControl uses the same answer for the opening and the closing tag. A kind added later
// becomes a div unless it gets a case here.
const char* tagOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Button:
        return "button";
    case ControlKind::TextBox:
        return "input";
    default:
        return "div";
    }
}

// Such a control holds its text twice, once drawn and hidden from screen readers, once as a copy
// for them to read. writeControl therefore gives it no aria-label.
bool readFromCopy(ControlKind kind)
{
    return kind == ControlKind::Label || kind == ControlKind::FittedLabel;
}

const char* alignName(Align align)
{
    switch (align) {
    case Align::Centre:
        return "center";
    case Align::Right:
        return "right";
    case Align::Left:
        break;
    }
    return "left";
}

// The declarations of a face of `points`, as the page's applyFont sets them.
std::string fontRules(double points, bool bold, bool italic)
{
    // A stroke above 0 takes the place of the bold weight: the weight stays normal and the outline
    // thickens the letters. Declaring both would embolden the text twice.
    const double stroke = caption_fit::boldStrokePerEm(points, bold);
    std::string rules = "font-size:" + number(points) +
                        "pt;font-weight:" + (bold && stroke <= 0 ? "bold" : "normal") + ";";
    if (stroke > 0) {
        // In em the stroke keeps its proportion to the letters, and currentColor makes it follow
        // the colour set for the control.
        rules += "-webkit-text-stroke:" + number(stroke) + "em currentColor;";
    }
    return rules + "font-style:" + (italic ? "italic" : "normal") + ";";
}

std::string controlRules(const Element& element)
{
    const ControlRow& row = *element.row;
    std::string rules = "left:" + pixels(element.box.left) + ";top:" + pixels(element.box.top) +
                        ";width:" + pixels(element.box.width) +
                        ";height:" + pixels(element.box.height) + ";";
    // Without a size of its own the row declares no face, which leaves a div to inherit the one
    // write() sets on the window's client area.
    if (row.points > 0) {
        rules += fontRules(row.points, row.bold, row.italic);
    }
    // An exponent leaves its background unpainted, over the text it belongs to.
    if (row.back && !row.isExponent) {
        rules += "background:" + colour(*row.back) + ";";
    }
    if (row.text) {
        rules += "color:" + colour(*row.text) + ";";
    }
    // A button's caption is centred whatever its row says, as on the desktop.
    if (row.kind != ControlKind::Button) {
        rules += std::string("text-align:") + alignName(row.align) + ";";
    }
    return rules;
}

// Turns one window table and the state of its screen into markup and style rules. The constructor
// builds the lookups by name, and write() then only reads them. The table is held by reference and
// must outlive the writer. bases_ points into elements_, so that list must not change after
// construction, and a writer is used in place rather than copied.
class WindowWriter {
public:
    WindowWriter(const WindowTable& table, bool main, const ScreenState& state)
        : table_(table), main_(main)
    {
        // The state may be empty, as for the ranking window; stateOf and menuState then fall back
        // to the table. Menu items share this map with the controls, so a name must be unique
        // across both.
        for (const ElementState& s : state.elements) {
            states_[s.name] = s;
        }
        focus_ = state.focus;
        // Numbers start at 1 because HTML takes a tabindex of 0 as "in document order, after the
        // numbered ones". An element missing from the order gets no tabindex at all.
        const std::vector<std::string> order = tabOrder(table);
        for (std::size_t i = 0; i < order.size(); ++i) {
            tabIndex_[order[i]] = static_cast<int>(i + 1);
        }
        // The list must be complete before the loop below takes addresses in it, since growing the
        // vector would move its elements.
        elements_ = elements(table);
        for (const Element& element : elements_) {
            const std::string exponent = web::exponentElementOf(table, element);
            if (!exponent.empty()) {
                // Stored from the exponent back to the element carrying it, the opposite way from
                // the table. This answers both questions writeControl has: whether an element is
                // an exponent, and of what.
                bases_[exponent] = &element;
            }
        }
    }

    // Appends to both strings, so the order of the calls is the order of the windows in the page.
    // A side window is a dialog without the open attribute, which a browser does not display,
    // while the main window's section is visible from the first HTML.
    void write(std::string& html, std::string& css) const
    {
        const std::string id = table_.name;
        const char* tag = main_ ? "section" : "dialog";
        html += std::string("<") + tag + attr("id", id) + attr("class", "window") +
                attr("aria-labelledby", id + "-caption");
        if (main_) {
            // Its captions show once they are fitted to the face drawn (caption_fit.js).
            html += attr("data-unfitted", "") + attr("data-caption-fit", web::captionFitJson());
        }
        html += ">" + titleBar() + menuBar() + "<div class=\"client\">";
        // The empty name stands for the client area itself; frames write their own contents from
        // there.
        writeChildren("", html);
        html += "</div><div class=\"announcer\" role=\"status\" aria-atomic=\"true\"></div></" +
                std::string(tag) + ">\n";

        css += "#" + id + " > .client{width:" + pixels(table_.clientWidth) +
               ";height:" + pixels(table_.clientHeight) + ";background:" + colour(table_.back) +
               ";" + fontRules(table_.points, false, false) + "}\n";
        if (main_) {
            // The style sheet scales the page to its viewport by the main window's size.
            css += ":root{--main-client-width:" + pixels(table_.clientWidth) +
                   ";--main-client-height:" + pixels(table_.clientHeight) + "}\n";
        }
        // The elements are listed flat here, including those inside frames, as a descendant
        // selector finds them at any depth. The window's id in front keeps equal names in two
        // windows apart. A name goes into the selector unescaped, so it must contain no quote or
        // backslash.
        for (const Element& element : elements_) {
            css +=
                "#" + id + " [data-name=\"" + element.name + "\"]{" + controlRules(element) + "}\n";
        }
    }

private:
    ElementState stateOf(const Element& element) const
    {
        if (const auto found = states_.find(element.name); found != states_.end()) {
            return found->second;
        }
        // An element the screen does not report takes its words from the table, and the remaining
        // fields keep the defaults of ElementState.
        ElementState table{.name = element.name, .caption = element.caption};
        table.spoken = element.row->spoken;
        table.description = element.row->description;
        return table;
    }

    std::string titleBar() const
    {
        const std::string id = table_.name;
        // The id must stay the one write() puts into aria-labelledby, or the window loses its
        // spoken name.
        return "<div class=\"titlebar\"><span class=\"caption\"" + attr("id", id + "-caption") +
               ">" + text(table_.caption) +
               "</span><button class=\"close\" type=\"button\" aria-label=\"閉じる\">×</button>"
               "</div>";
    }

    std::string menuBar() const
    {
        if (!main_) {
            return {};
        }
        std::string html = "<nav class=\"menubar\" role=\"menubar\">";
        for (const MenuRow& menu : table_.menus) {
            // A menu of what this site may not have (a class server) waits until the page knows.
            html += std::string("<div class=\"menu\"") + (menu.needsClassServer ? " hidden" : "") +
                    "><button class=\"menu-title\" type=\"button\"" + attr("data-name", menu.name) +
                    " aria-haspopup=\"menu\" aria-expanded=\"false\">" + text(menu.caption) +
                    "</button><div class=\"menu-items\" role=\"menu\" hidden>";
            for (const MenuItemRow& item : menu.items) {
                html += menuItem(item);
            }
            html += "</div></div>";
        }
        return html + "</nav>";
    }

    std::string menuItem(const MenuItemRow& item) const
    {
        if (item.separator) {
            return "<div class=\"separator\" role=\"separator\"></div>";
        }
        const ElementState s = menuState(item);
        std::string html =
            "<button class=\"menu-item\" type=\"button\"" + attr("data-name", item.name);
        // An item without a shortcut has an empty string here, not a null pointer, as the first
        // character is read unconditionally.
        if (*item.pageShortcut != '\0') {
            std::string keys = item.pageShortcut;
            if (keys.starts_with("Ctrl+")) {
                // Replaces the four letters and keeps the plus, so "Ctrl+N" becomes "Control+N":
                // aria-keyshortcuts wants the key's DOM name. data-shortcut keeps the short form.
                keys.replace(0, 4, "Control");
            }
            html += attr("data-shortcut", item.pageShortcut) + attr("aria-keyshortcuts", keys);
        }
        html += attr("role", item.checkable ? "menuitemcheckbox" : "menuitem");
        if (item.checkable) {
            html += attr("aria-checked", s.checked ? "true" : "false");
        }
        html += (s.shown ? "" : " hidden") + std::string(s.enabled ? "" : " disabled");
        if (!s.description.empty()) {
            html += attr("aria-description", s.description);
        }
        // The caption is the table's; the state supplies the checked, shown and enabled flags and
        // the description.
        return html + ">" + text(item.caption) + "</button>";
    }

    ElementState menuState(const MenuItemRow& item) const
    {
        if (const auto found = states_.find(item.name); found != states_.end()) {
            return found->second;
        }
        return ElementState{.name = item.name, .caption = item.caption};
    }

    // Calls writeControl, which calls back here for a frame, so nested frames come out nested.
    // Elements keep their table order within a container. A frame must not be its own container,
    // directly or through others, or this never ends. An element whose container is no frame of
    // the window is left out of the markup.
    void writeChildren(std::string_view container, std::string& html) const
    {
        for (const Element& element : elements_) {
            if (container == element.row->container) {
                writeControl(element, html);
            }
        }
    }

    void writeControl(const Element& element, std::string& html) const
    {
        const ControlRow& row = *element.row;
        const ElementState s = stateOf(element);
        std::string classes = std::string("control ") + web::controlKindName(row.kind);
        classes += row.wrap ? " wrap" : "";
        classes += row.lineStarts.empty() ? "" : " lined";
        classes += row.isExponent ? " raised" : "";
        classes += s.underline ? " underlined" : "";
        html += std::string("<") + tagOf(row.kind) + attr("class", classes) +
                attr("data-name", element.name);
        if (const auto tab = tabIndex_.find(element.name); tab != tabIndex_.end()) {
            html += attr("tabindex", std::to_string(tab->second));
        }
        if (!s.description.empty()) {
            html += attr("aria-description", s.description);
        }
        if (row.spokenAtEachChange) {
            html += " role=\"timer\" aria-live=\"polite\" aria-atomic=\"true\"";
        }
        // A line has no words, and an exponent read as an element of its own would be torn from
        // the text it belongs to.
        if (bases_.contains(element.name) || row.kind == ControlKind::Line) {
            html += attr("aria-hidden", "true");
        }
        html += exponentPlace(element);
        html += s.shown ? "" : " hidden";
        const bool disables = row.kind == ControlKind::Button || row.kind == ControlKind::TextBox;
        if (!s.enabled) {
            html += disables ? " disabled" : " aria-disabled";
        }
        // Restricted to the main window, the one on view when the page loads; the side windows are
        // still closed then.
        if (main_ && s.name == focus_) {
            html += " autofocus";
        }
        // What the screen says now goes before the fixed words of the row. If both are empty, a
        // label is read by its caption and other kinds get no aria-label.
        const std::string spoken = s.spoken.empty() ? std::string(row.spoken) : s.spoken;
        // A frame is left out because its legend names it, and a line because it is hidden from
        // screen readers.
        if (!readFromCopy(row.kind) && row.kind != ControlKind::Frame &&
            row.kind != ControlKind::Line && !spoken.empty()) {
            html += attr("aria-label", spoken);
        }
        const std::string drawn = withLineBreaks(s.caption, row);
        switch (row.kind) {
        case ControlKind::TextBox:
            html += " type=\"text\" autocomplete=\"off\" spellcheck=\"false\"" +
                    attr("value", drawn) + ">";
            // An input has no content and no closing tag, so it must not reach the common end
            // below.
            return;
        case ControlKind::Button:
            // The explicit type keeps the browser from treating it as a submit button.
            html += " type=\"button\">" + text(drawn);
            break;
        case ControlKind::Frame: {
            // The window's name is part of the id because ids are shared by the whole page, while
            // element names need to be unique only within their window.
            const std::string legend = std::string(table_.name) + "-" + element.name + "-legend";
            html += " role=\"group\"" + attr("aria-labelledby", legend) +
                    "><span class=\"legend\"" + attr("id", legend) + ">" + text(drawn) + "</span>";
            // Contents refer to their frame by the name of its row, and they are written before
            // the frame's tag closes.
            writeChildren(row.name, html);
            break;
        }
        case ControlKind::Line:
            html += ">";
            break;
        case ControlKind::Label:
        case ControlKind::FittedLabel:
            // The drawn text carries the line breaks; the copy for screen readers uses the
            // unbroken caption, or the spoken words where there are any.
            html += "><span class=\"shown\" aria-hidden=\"true\">" + text(drawn) +
                    "</span><span class=\"spoken\">" + text(spoken.empty() ? s.caption : spoken) +
                    "</span>";
            break;
        }
        html += std::string("</") + tagOf(row.kind) + ">";
    }

    // On an exponent: the element it is drawn after and which characters of that element's
    // drawn text are its base, for the fitting before the page has loaded (caption_fit.js).
    std::string exponentPlace(const Element& exponent) const
    {
        const auto base = bases_.find(exponent.name);
        if (base == bases_.end()) {
            return {};
        }
        const ElementState s = stateOf(*base->second);
        // A position from the screen overrides the table's, as the caption it counts in may have
        // changed too. A negative one means no exponent is drawn, and it is turned away before the
        // cast to an unsigned index.
        const int after = s.exponentAfter.value_or(base->second->row->exponentAfter);
        if (!s.shown || after < 0) {
            return {};
        }
        // Uses the state's caption, the same text writeControl draws, so the range refers to what
        // is on the page.
        const auto [from, to] =
            drawnRange(*base->second->row, s.caption, static_cast<std::size_t>(after));
        return attr("data-base", base->second->name) +
               attr("data-base-range", std::to_string(from) + " " + std::to_string(to));
    }

    const WindowTable& table_;
    bool main_;
    std::map<std::string, ElementState> states_;
    std::map<std::string, int> tabIndex_;
    // From an exponent's name to the element it belongs to; the pointers lead into elements_.
    std::map<std::string, const Element*> bases_;
    std::vector<Element> elements_;
    std::string focus_;
};

std::optional<std::string> readFile(const char* path)
{
    // Binary mode leaves line ends and UTF-8 bytes untouched. An empty file gives an empty string,
    // which differs from nullopt for one that cannot be opened.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool writeFile(const char* path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
    // The flush comes before the test because output is buffered, and a full disk may show only
    // when the bytes are written out. A file that could not be opened fails here too.
    return static_cast<bool>(out.flush());
}

}  // namespace

// Returns 2 for a wrong number of arguments, 1 when the template is unusable or an output cannot
// be written, and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: make_windows <index.html template> <index.html> <windows.css>\n";
        return 2;
    }
    const std::optional<std::string> page = readFile(argv[1]);
    static constexpr std::string_view Desktop = "<main id=\"desktop\"></main>";
    const std::size_t at = page ? page->find(Desktop) : std::string::npos;
    // An unreadable template also arrives here as npos, and the first test then keeps the second
    // from dereferencing it. A second match is refused because it would be unclear which one to
    // fill.
    if (at == std::string::npos || page->find(Desktop, at + 1) != std::string::npos) {
        std::cerr << argv[1] << " has no single " << Desktop << " to fill\n";
        return 1;
    }

    // One object stands in for all the services. It is declared before the game and the screens
    // that are handed it, so it is destroyed after them.
    Idle idle;
    QuizGame game(idle, idle, idle);
    MainScreen mainScreen(game, idle, idle, nullptr, [] {});
    HelpScreen helpScreen([] {});
    // The replacement brings its own opening and closing main tags, since the whole empty element
    // in the template is replaced.
    std::string html = "<main id=\"desktop\">\n";
    std::string css =
        "/* Made by the build from the windows' tables (src/web/prerender): every window's and\n"
        "   control's box, face and colours. */\n";
    WindowWriter(mainWindowTable(), true, mainScreen.state()).write(html, css);
    WindowWriter(helpWindowTable(), false, helpScreen.state()).write(html, css);
    // No ranking screen is made here, so an empty state is passed and every control comes from the
    // table.
    WindowWriter(rankingWindowTable(), false, {}).write(html, css);
    html += "</main>";

    std::string filled = *page;
    filled.replace(at, Desktop.size(), html);
    // The page is written first. If the style sheet then fails, the new page is already in place,
    // and the exit code 1 tells the build not to use the pair.
    if (!writeFile(argv[2], filled) || !writeFile(argv[3], css)) {
        std::cerr << "cannot write " << argv[2] << " or " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
