/*
 * Builds one line of JSON text at a time in a buffer the caller owns. Both format functions create
 * a LineWriter, feed it punctuation through Raw and outside text through Quoted, and close with
 * Finish; event parameters go through Value, which picks the form by type. Each piece ends up in
 * Raw, which holds the capacity check. No step needs checking on its own: a piece that fails is
 * remembered and surfaces as the 0 from Finish.
 */
#include "services/analytics/event_line.h"

#include <charconv>
#include <cmath>

#include "engine/core/printable.h"

namespace brindle {
namespace {

// Appends to a fixed buffer; once anything does not fit, the whole line is lost.
class LineWriter {
public:
    LineWriter(char* out, std::size_t capacity) : _out(out), _capacity(capacity) {}

    void Raw(std::string_view text) {
        // _size stays at or below _capacity, so the subtraction cannot wrap. The failure flag is
        // tested first and stays set: otherwise a short piece could still fit after a long one was
        // refused, leaving a line with a hole in it.
        if (_failed || text.size() > _capacity - _size) {
            _failed = true;
            return;
        }
        for (char c : text) _out[_size++] = c;
    }

    // Control characters and DEL as \u escapes; a byte that is not part of well-formed UTF-8 (a stored
    // string can hold anything) becomes U+FFFD, so every line is valid JSON.
    void Quoted(std::string_view text) {
        Raw("\"");
        for (std::size_t at = 0; at < text.size();) {
            // Plain char may be signed; without the cast a byte such as 0xC3 could be negative and
            // be taken for a control character below.
            const auto c = static_cast<unsigned char>(text[at]);
            if (c >= 0x80) {
                const std::size_t length = core::Utf8SequenceLength(text, at);
                Raw(length > 0 ? text.substr(at, length) : std::string_view("\\ufffd"));
                // A malformed byte is skipped alone, so well-formed characters right after it are
                // kept.
                at += length > 0 ? length : 1;
                continue;
            }
            ++at;
            switch (c) {
                case '"':
                    Raw("\\\"");
                    break;
                case '\\':
                    Raw("\\\\");
                    break;
                case '\n':
                    Raw("\\n");
                    break;
                case '\r':
                    Raw("\\r");
                    break;
                case '\t':
                    Raw("\\t");
                    break;
                default:
                    if (c < 0x20 || c == 0x7f) {
                        constexpr char Hex[] = "0123456789abcdef";
                        const char escaped[] = {'\\', 'u', '0', '0', Hex[c >> 4], Hex[c & 15]};
                        Raw({escaped, sizeof(escaped)});
                    } else {
                        const char plain = static_cast<char>(c);
                        Raw({&plain, 1});
                    }
            }
        }
        Raw("\"");
    }

    template <typename T>
    void Number(T value) {
        // Room for any 64-bit integer (20 characters at most) and for the shortest round-trip form
        // of a double. to_chars ignores the locale, so the decimal separator stays a point.
        char digits[32];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), value);
        if (ec != std::errc()) {
            _failed = true;
            return;
        }
        Raw({digits, static_cast<std::size_t>(end - digits)});
    }

    void Value(const AnalyticsParameter& p) {
        switch (p.type) {
            case AnalyticsParameter::Type::Int:
                Number(p.intValue);
                return;
            case AnalyticsParameter::Type::Double:
                if (!std::isfinite(p.doubleValue)) {
                    Raw("null");
                } else {
                    Number(p.doubleValue);
                    // 3 would read back as an integer; a double parameter stays a double.
                    if (std::floor(p.doubleValue) == p.doubleValue && std::fabs(p.doubleValue) < 1e15)
                        Raw(".0");
                }
                return;
            case AnalyticsParameter::Type::String:
                Quoted(p.stringValue);
                return;
        }
    }

    std::size_t Finish() {
        Raw("}\n");
        return _failed ? 0 : _size;
    }

private:
    char* _out;
    std::size_t _capacity;
    std::size_t _size = 0;
    bool _failed = false;
};

}  // namespace

std::size_t FormatEventLine(char* out, std::size_t capacity, std::string_view time, std::string_view event,
                            AnalyticsParameters parameters) {
    LineWriter line(out, capacity);
    line.Raw("{\"time\": ");
    line.Quoted(time);
    line.Raw(", \"event\": ");
    line.Quoted(event);
    line.Raw(", \"params\": {");
    bool first = true;
    for (const AnalyticsParameter& p : parameters) {
        if (!first) line.Raw(", ");
        first = false;
        line.Quoted(p.name);
        line.Raw(": ");
        line.Value(p);
    }
    // Closes "params" only; Finish adds the brace of the outer object and the newline.
    line.Raw("}");
    return line.Finish();
}

std::size_t FormatUserPropertyLine(char* out, std::size_t capacity, std::string_view time,
                                   std::string_view name, std::string_view value) {
    LineWriter line(out, capacity);
    line.Raw("{\"time\": ");
    line.Quoted(time);
    line.Raw(", \"user_property\": ");
    line.Quoted(name);
    line.Raw(", \"value\": ");
    line.Quoted(value);
    return line.Finish();
}

}  // namespace brindle
