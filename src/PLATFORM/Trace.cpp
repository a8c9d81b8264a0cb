// Formats trace lines as JSON and hands them to the sink.
#include "PLATFORM/Trace.h"

#include <cstdio>

#include "PLATFORM/Platform.h"

namespace qv {
namespace {

// Builds each trace line as one JSON string and passes it to the function held in Sink(), which is
// also the on/off switch: while it is empty, Trace returns before formatting anything. Trace and
// TraceObject share AppendFields, which escapes names and text values through AppendJsonString.
std::function<void(const std::string&)>& Sink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

void AppendJsonString(std::string& out, const std::string& s) {
  out += '"';
  // As unsigned char, UTF-8 bytes from 0x80 up cannot turn negative and pass for control
  // characters; they are copied unchanged.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

}  // namespace

std::string JsonString(const std::string& utf8) {
  std::string out;
  AppendJsonString(out, utf8);
  return out;
}

bool TraceEnabled() { return static_cast<bool>(Sink()); }

void SetTraceSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }

namespace {

// Pass first as false when the object already has members, as Trace does after "t" and "ev"; a
// comma then precedes the first field too.
void AppendFields(std::string& out, std::initializer_list<TraceField> fields, bool first) {
  for (const TraceField& f : fields) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, f.name);
    out += ':';
    if (const auto* i = std::get_if<int64_t>(&f.value)) {
      out += std::to_string(*i);
    } else if (const auto* json = std::get_if<TraceJson>(&f.value)) {
      // Inserted without quotes or escaping, so the text must already be valid JSON.
      out += json->text;
    } else {
      AppendJsonString(out, std::get<std::string>(f.value));
    }
  }
}

}  // namespace

std::string TraceObject(std::initializer_list<TraceField> fields) {
  std::string out = "{";
  AppendFields(out, fields, true);
  return out + '}';
}

void Trace(const char* event, std::initializer_list<TraceField> fields) {
  if (!TraceEnabled()) return;
  std::string line = "{\"t\":" + std::to_string(Host().NowMs()) + ",\"ev\":";
  AppendJsonString(line, event);
  AppendFields(line, fields, false);
  line += '}';
  Sink()(line);
}

}  // namespace qv
