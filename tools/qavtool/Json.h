// A small JSON value with a reader and a writer, for the game-file dumps.
// Strings hold bytes: the writer escapes every byte outside printable ASCII as
// \u00XX, and the reader turns \u0000..\u00FF back into single bytes, so texts in
// any code page survive a round trip.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qav::tool {

class Json;
using JsonArray = std::vector<Json>;
// Keys keep their insertion order for readable output.
using JsonObject = std::vector<std::pair<std::string, Json>>;

class Json {
public:
  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool b) : v_(b) {}
  Json(int v) : v_(static_cast<int64_t>(v)) {}
  Json(int64_t v) : v_(v) {}
  Json(double v) : v_(v) {}
  Json(std::string s) : v_(std::move(s)) {}
  Json(const char* s) : v_(std::string(s)) {}
  Json(JsonArray a) : v_(std::move(a)) {}
  Json(JsonObject o) : v_(std::move(o)) {}

  bool IsNull() const { return v_.index() == 0; }
  bool IsBool() const { return std::holds_alternative<bool>(v_); }
  bool IsInt() const { return std::holds_alternative<int64_t>(v_); }
  bool IsNumber() const { return IsInt() || std::holds_alternative<double>(v_); }
  bool IsString() const { return std::holds_alternative<std::string>(v_); }
  bool IsArray() const { return std::holds_alternative<JsonArray>(v_); }
  bool IsObject() const { return std::holds_alternative<JsonObject>(v_); }

  // Accessors raise std::runtime_error with a short reason on a type mismatch.
  bool Bool() const;
  int64_t Int() const;
  double Number() const;
  const std::string& String() const;
  const JsonArray& Array() const;
  const JsonObject& Object() const;
  JsonArray& Array();
  JsonObject& Object();
  // Member of an object, nil when absent.
  const Json* Get(std::string_view key) const;
  void Set(std::string key, Json value);

private:
  std::variant<std::monostate, bool, int64_t, double, std::string, JsonArray, JsonObject> v_;
};

// Raises std::runtime_error naming the line of the fault.
Json ParseJson(std::string_view text);
// Containers of plain values (and empty ones) stay on one line, others put each element
// on its own line, indented by two spaces a level; the text ends with a newline.
std::string WriteJson(const Json& value);

// Writes JSON to a stream as it is made, in the layout of WriteJson, so a large document
// never has to be held whole. Containers are opened and closed one by one; whole values
// (a small object, an array) go in at once. The caller tells each container it opens
// whether it stays on one line: true exactly when every element is a plain value, or an
// array of plain values (in an object, or in an array as an element of an array).
class JsonStreamWriter {
public:
  explicit JsonStreamWriter(std::ostream& out) : out_(out) {}
  JsonStreamWriter(const JsonStreamWriter&) = delete;
  JsonStreamWriter& operator=(const JsonStreamWriter&) = delete;

  void BeginArray(bool oneLine) { Begin('[', oneLine); }
  void BeginObject(bool oneLine) { Begin('{', oneLine); }
  // In an object, before each member's value.
  void Key(std::string_view key);
  void Value(const Json& value);
  void End();
  // After the top value: the closing newline, and everything handed to the stream.
  void Finish();

private:
  struct Level {
    bool array;
    bool oneLine;
    size_t count;
  };
  void Begin(char bracket, bool oneLine);
  // The separator before the next element of the open container.
  void Element();
  void FlushIfLarge();

  std::ostream& out_;
  std::string buf_;
  std::vector<Level> levels_;
  bool keyWritten_ = false;
};

}  // namespace qav::tool
