// Shared helpers of the script tests: Shift-JIS sources from UTF-8 literals,
// a compile call that keeps its errors, and the records of a code area.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/text_encoding.h"
#include "script/compiled_script.h"
#include "script/compiler.h"

namespace script_test {

inline std::string sjis(const std::string& utf8) {
    std::string out;
    kit::convertText(utf8, kit::Encoding::Utf8, kit::Encoding::Cp932, out);
    return out;
}

struct CollectedError {
    int kind;
    int line;
    std::string text;   // CP932
};

struct Compiled {
    script::CompileResult result;
    std::vector<CollectedError> errors;
};

inline void collect(void* context, int kind, int line, const std::string& text) {
    static_cast<std::vector<CollectedError>*>(context)->push_back({kind, line, text});
}

// Compiles a UTF-8 source (converted to Shift-JIS first).
inline Compiled compileUtf8(const std::string& utf8, script::CompileSettings settings = {},
                            const script::MacroList& macros = {}) {
    Compiled compiled;
    script::ErrorSink sink{collect, &compiled.errors};
    compiled.result = script::compileScript(sjis(utf8), macros, settings, sink);
    return compiled;
}

struct Record {
    int line;
    std::vector<uint8_t> body;
    int offset;   // code position of the record
};

// The records of a code area (the closing 0 byte is not a record).
inline std::vector<Record> records(const std::vector<uint8_t>& code) {
    std::vector<Record> out;
    int64_t pos = 0;
    script::RecordView record;
    while (script::readRecordAt(code, pos, record)) {
        out.push_back({record.line, std::vector<uint8_t>(code.begin() + record.body, code.begin() + record.end), int(pos)});
        pos = record.end;
    }
    return out;
}

inline std::vector<Record> recordsOf(const Compiled& compiled) { return records(compiled.result.script.code); }

// Record kinds / opcodes in order.
inline std::vector<int> kinds(const std::vector<Record>& list) {
    std::vector<int> out;
    for (const Record& r : list) out.push_back(r.body.empty() ? -1 : r.body[0]);
    return out;
}

using Bytes = std::vector<uint8_t>;

inline int word(const std::vector<uint8_t>& body, size_t at) { return body[at] | body[at + 1] << 8; }

// The offset of the first record of a source line, or -1.
inline int offsetOfLine(const std::vector<Record>& list, int line) {
    for (const Record& r : list)
        if (r.line == line) return r.offset;
    return -1;
}

inline std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

}  // namespace script_test
