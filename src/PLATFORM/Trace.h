// The trace: one JSON object per line for each thing the engine does that tests look at.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <variant>

namespace qv {

// JSON text put into a line as it is (an array or an object built with TraceObject).
struct TraceJson {
  std::string text;
};

struct TraceField {
  const char* name;
  std::variant<int64_t, std::string, TraceJson> value;  // strings are UTF-8
  TraceField(const char* n, int64_t v) : name(n), value(v) {}
  TraceField(const char* n, int v) : name(n), value(int64_t{v}) {}
  TraceField(const char* n, unsigned v) : name(n), value(int64_t{v}) {}
  TraceField(const char* n, std::string v) : name(n), value(std::move(v)) {}
  TraceField(const char* n, const char* v) : name(n), value(std::string(v)) {}
  TraceField(const char* n, TraceJson v) : name(n), value(std::move(v)) {}
};

// The text as a JSON string literal, quotes included.
std::string JsonString(const std::string& utf8);
// True when a sink is set; callers may skip building costly fields otherwise.
bool TraceEnabled();
// The fields as one JSON object, {<fields>...}.
std::string TraceObject(std::initializer_list<TraceField> fields);
// Writes {"t":<NowMs>,"ev":<event>,<fields>...} to the sink when one is set.
void Trace(const char* event, std::initializer_list<TraceField> fields = {});
// The sink receives each line without its newline; an empty function turns tracing off.
void SetTraceSink(std::function<void(const std::string& line)> sink);

}  // namespace qv
