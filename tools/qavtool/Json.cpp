// JSON reading and writing with byte-preserving strings.
#include "tools/qavtool/Json.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace qav::tool {

// Converts between JSON text and Json values. ParseJson runs a recursive-descent Parser over the
// text, while WriteJson and JsonStreamWriter both go through Write and WriteString and therefore
// share their escaping and layout. The stream writer keeps a stack of open containers to place
// commas and indentation, and passes its buffer on whenever it grows large. Its calls must nest:
// begin a container, give a key before each member of an object, end the container, and call
// Finish last. Wrong types and malformed text raise std::runtime_error.
bool Json::Bool() const {
  if (auto* p = std::get_if<bool>(&v_)) return *p;
  throw std::runtime_error("true or false was expected");
}

int64_t Json::Int() const {
  if (auto* p = std::get_if<int64_t>(&v_)) return *p;
  throw std::runtime_error("an integer was expected");
}

// Integers are accepted as well, so 3 and 3.0 both work here, while Int refuses 3.0. Integers
// beyond 2^53 may be rounded by the conversion.
double Json::Number() const {
  if (auto* p = std::get_if<int64_t>(&v_)) return static_cast<double>(*p);
  if (auto* p = std::get_if<double>(&v_)) return *p;
  throw std::runtime_error("a number was expected");
}

const std::string& Json::String() const {
  if (auto* p = std::get_if<std::string>(&v_)) return *p;
  throw std::runtime_error("a string was expected");
}

const JsonArray& Json::Array() const {
  if (auto* p = std::get_if<JsonArray>(&v_)) return *p;
  throw std::runtime_error("an array was expected");
}

JsonArray& Json::Array() {
  if (auto* p = std::get_if<JsonArray>(&v_)) return *p;
  throw std::runtime_error("an array was expected");
}

const JsonObject& Json::Object() const {
  if (auto* p = std::get_if<JsonObject>(&v_)) return *p;
  throw std::runtime_error("an object was expected");
}

JsonObject& Json::Object() {
  if (auto* p = std::get_if<JsonObject>(&v_)) return *p;
  throw std::runtime_error("an object was expected");
}

// Searches in order, so the first of several equal keys wins. Raises if this is not an object. The
// pointer goes into the object's storage and may dangle once a member is added.
const Json* Json::Get(std::string_view key) const {
  for (const auto& [k, v] : Object())
    if (k == key) return &v;
  return nullptr;
}

// An existing key keeps its place and only its value changes; a new key goes to the end. A null
// value does not become an object by itself: Object raises.
void Json::Set(std::string key, Json value) {
  auto& o = Object();
  for (auto& [k, v] : o)
    if (k == key) {
      v = std::move(value);
      return;
    }
  o.emplace_back(std::move(key), std::move(value));
}

namespace {

// A cursor over text it does not own, so the viewed characters must outlive the parser. p_ moves
// only forward, and each method leaves it just behind what it consumed.
class Parser {
public:
  explicit Parser(std::string_view t) : t_(t) {}

  Json Document() {
    Json v = Value(0);
    Space();
    if (p_ != t_.size()) Fail("text after the end");
    return v;
  }

private:
  [[noreturn]] void Fail(const char* what) const {
    size_t line = 1;
    for (size_t i = 0; i < p_ && i < t_.size(); ++i) line += t_[i] == '\n';
    throw std::runtime_error("JSON line " + std::to_string(line) + ": " + what);
  }
  void Space() {
    while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\n' || t_[p_] == '\r' || t_[p_] == '\t')) ++p_;
  }
  // White space is skipped even when the character does not match, so after a false result p_
  // stands on the next token.
  bool Eat(char c) {
    Space();
    if (p_ < t_.size() && t_[p_] == c) {
      ++p_;
      return true;
    }
    return false;
  }
  void Expect(char c) {
    if (!Eat(c)) Fail(std::string("'").append(1, c).append("' expected").c_str());
  }
  // Does not look at what follows the word: "truex" yields true, and the x then fails in whichever
  // method reads on.
  bool Word(std::string_view w) {
    if (t_.substr(p_, w.size()) != w) return false;
    p_ += w.size();
    return true;
  }

  Json Value(int depth) {
    // Bounds the recursion so that deeply nested input ends in an error instead of exhausting the
    // stack. The top value has depth 0, so 201 levels are accepted.
    if (depth > 200) Fail("nested too deeply");
    Space();
    if (p_ >= t_.size()) Fail("unexpected end");
    char c = t_[p_];
    if (c == '{') {
      ++p_;
      JsonObject o;
      // The empty object is handled first because the loop demands a member. For the same reason a
      // comma before the closing brace fails with "string expected".
      if (Eat('}')) return o;
      do {
        Space();
        std::string key = String();
        Expect(':');
        // Repeated keys are not merged: both members are kept, and Get finds the earlier one.
        o.emplace_back(std::move(key), Value(depth + 1));
      } while (Eat(','));
      Expect('}');
      return o;
    }
    if (c == '[') {
      ++p_;
      JsonArray a;
      if (Eat(']')) return a;
      // A trailing comma sends the closing bracket to Value, which ends in Number with "value
      // expected".
      do a.push_back(Value(depth + 1));
      while (Eat(','));
      Expect(']');
      return a;
    }
    if (c == '"') return String();
    if (Word("true")) return true;
    if (Word("false")) return false;
    if (Word("null")) return nullptr;
    return Number();
  }

  // Expects p_ exactly on the opening quote, without skipping white space, so callers must do that
  // first.
  std::string String() {
    if (p_ >= t_.size() || t_[p_] != '"') Fail("string expected");
    ++p_;
    std::string s;
    for (;;) {
      if (p_ >= t_.size()) Fail("unterminated string");
      char c = t_[p_++];
      if (c == '"') return s;
      if (c != '\\') {
        // Other bytes are copied unchanged, so unescaped UTF-8 or code page text keeps its bytes.
        s.push_back(c);
        continue;
      }
      if (p_ >= t_.size()) Fail("unterminated string");
      char e = t_[p_++];
      switch (e) {
        case '"': s.push_back('"'); break;
        case '\\': s.push_back('\\'); break;
        case '/': s.push_back('/'); break;
        case 'b': s.push_back('\b'); break;
        case 'f': s.push_back('\f'); break;
        case 'n': s.push_back('\n'); break;
        case 'r': s.push_back('\r'); break;
        case 't': s.push_back('\t'); break;
        case 'u': {
          if (p_ + 4 > t_.size()) Fail("bad \\u escape");
          unsigned v = 0;
          for (int i = 0; i < 4; ++i) {
            char h = t_[p_++];
            v <<= 4;
            if (h >= '0' && h <= '9') v |= h - '0';
            else if (h >= 'a' && h <= 'f') v |= h - 'a' + 10;
            else if (h >= 'A' && h <= 'F') v |= h - 'A' + 10;
            else Fail("bad \\u escape");
          }
          if (v > 0xFF) Fail("texts are bytes: use \\u0000 to \\u00ff");
          s.push_back(static_cast<char>(v));
          break;
        }
        default: Fail("bad escape");
      }
    }
  }

  // Gathers every character that could belong to a number and leaves the exact form to strtoll and
  // strtod.
  Json Number() {
    size_t start = p_;
    if (p_ < t_.size() && t_[p_] == '-') ++p_;
    bool real = false;
    while (p_ < t_.size()) {
      char c = t_[p_];
      if (c >= '0' && c <= '9') ++p_;
      else if (c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') real = true, ++p_;
      else break;
    }
    std::string text(t_.substr(start, p_ - start));
    if (text.empty() || text == "-") Fail("value expected");
    char* end = nullptr;
    if (!real) {
      errno = 0;
      long long v = std::strtoll(text.c_str(), &end, 10);
      // Whole numbers stay exact as int64_t. One that overflows, such as 9223372036854775808,
      // falls through and is read as a double.
      if (errno == 0 && *end == 0) return static_cast<int64_t>(v);
    }
    double d = std::strtod(text.c_str(), &end);
    // The conversion must use the whole text: "1.2.3" stops at the second dot and is refused.
    if (*end != 0) Fail("bad number");
    // JSON has no infinity: a number beyond the range of doubles is refused rather than
    // written back as "inf".
    if (!std::isfinite(d)) Fail("number out of range");
    return d;
  }

  std::string_view t_;
  size_t p_ = 0;
};

void WriteString(const std::string& s, std::string& out) {
  static const char* hex = "0123456789abcdef";
  out.push_back('"');
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\u00";
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  out.push_back('"');
}

bool IsScalar(const Json& v) { return !v.IsArray() && !v.IsObject(); }

bool IsScalarArray(const Json& v) {
  if (!v.IsArray()) return false;
  for (const auto& e : v.Array())
    if (!IsScalar(e)) return false;
  return true;
}

// Stays on one line: an array of plain values; an object of plain values and such
// arrays; and, as an element of an array (a command line), an array of both.
bool IsFlat(const Json& v, bool inArray) {
  if (v.IsArray()) {
    // For example, [1, [2, 3]] is flat as an element of another array, but is spread over lines at
    // the top or as a member's value.
    for (const auto& e : v.Array())
      if (!IsScalar(e) && !(inArray && IsScalarArray(e))) return false;
    return true;
  }
  if (v.IsObject()) {
    for (const auto& [k, e] : v.Object())
      if (!IsScalar(e) && !IsScalarArray(e)) return false;
    return true;
  }
  return true;
}

// indent is the column of the line that holds the container; its elements go two further in, and
// its closing bracket returns to it.
void Write(const Json& v, std::string& out, int indent, bool inArray) {
  if (v.IsNull()) {
    out += "null";
  } else if (v.IsBool()) {
    out += v.Bool() ? "true" : "false";
  } else if (v.IsInt()) {
    // Integers must be tested before IsNumber, which is true for them too.
    out += std::to_string(v.Int());
  } else if (v.IsNumber()) {
    char buf[40];
    // 17 significant digits are enough for a double to read back as the same value.
    std::snprintf(buf, sizeof buf, "%.17g", v.Number());
    out += buf;
    // Without the suffix 2.0 would be written as "2" and read back as an integer. Text with an
    // exponent is already read as a double.
    if (std::string_view(buf).find_first_of(".eEn") == std::string_view::npos) out += ".0";
  } else if (v.IsString()) {
    WriteString(v.String(), out);
  } else {
    // Containers of plain values stay on one line; others put each element on its own.
    bool flat = IsFlat(v, inArray);
    bool isArray = v.IsArray();
    out.push_back(isArray ? '[' : '{');
    size_t n = isArray ? v.Array().size() : v.Object().size();
    for (size_t i = 0; i < n; ++i) {
      if (i) out.push_back(',');
      if (flat) {
        if (i) out.push_back(' ');
      } else {
        out.push_back('\n');
        out.append(static_cast<size_t>(indent + 2), ' ');
      }
      if (isArray) {
        Write(v.Array()[i], out, indent + 2, true);
      } else {
        WriteString(v.Object()[i].first, out);
        out += ": ";
        Write(v.Object()[i].second, out, indent + 2, false);
      }
    }
    if (!flat && n) {
      out.push_back('\n');
      out.append(static_cast<size_t>(indent), ' ');
    }
    out.push_back(isArray ? ']' : '}');
  }
}

}  // namespace

Json ParseJson(std::string_view text) { return Parser(text).Document(); }

// Key has already written the separator for its member, so the value that follows only clears the
// flag. A top value has no open container and needs none.
void JsonStreamWriter::Element() {
  if (keyWritten_) {
    keyWritten_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& l = levels_.back();
  if (l.count) buf_.push_back(',');
  if (l.oneLine) {
    if (l.count) buf_.push_back(' ');
  } else {
    buf_.push_back('\n');
    buf_.append(2 * levels_.size(), ' ');
  }
  ++l.count;
}

void JsonStreamWriter::Begin(char bracket, bool oneLine) {
  // Runs before the push, so the comma and indentation are those of the enclosing container.
  Element();
  buf_.push_back(bracket);
  levels_.push_back({bracket == '[', oneLine, 0});
}

void JsonStreamWriter::Key(std::string_view key) {
  Element();
  WriteString(std::string(key), buf_);
  buf_ += ": ";
  keyWritten_ = true;
}

void JsonStreamWriter::Value(const Json& value) {
  // Must be worked out before Element, which clears keyWritten_. A value after a key is a member,
  // never an array element.
  const bool inArray = !keyWritten_ && !levels_.empty() && levels_.back().array;
  Element();
  Write(value, buf_, static_cast<int>(2 * levels_.size()), inArray);
  FlushIfLarge();
}

// Requires an open container. The level is copied because pop_back destroys the original, and the
// indentation uses the reduced depth to line the bracket up with the line that opened it.
void JsonStreamWriter::End() {
  const Level l = levels_.back();
  levels_.pop_back();
  if (!l.oneLine && l.count) {
    buf_.push_back('\n');
    buf_.append(2 * levels_.size(), ' ');
  }
  buf_.push_back(l.array ? ']' : '}');
  FlushIfLarge();
}

void JsonStreamWriter::Finish() {
  buf_.push_back('\n');
  out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
  buf_.clear();
  out_.flush();
}

// Checked after each value and each closed container, so the buffer can pass 65536 bytes by the
// size of one value. Smaller remainders wait for Finish.
void JsonStreamWriter::FlushIfLarge() {
  if (buf_.size() < (1u << 16)) return;
  out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
  buf_.clear();
}

std::string WriteJson(const Json& value) {
  std::string out;
  Write(value, out, 0, false);
  out.push_back('\n');
  return out;
}

}  // namespace qav::tool
