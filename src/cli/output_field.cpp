#include "cli/output_field.h"

namespace snapkeep::cli {

std::string OutputField(std::string_view text) {
    std::string field;
    field.reserve(text.size());
    for (const char character : text) {
        switch (character) {
            case '\\':
                field += "\\\\";
                break;
            case '\t':
                field += "\\t";
                break;
            case '\n':
                field += "\\n";
                break;
            case '\r':
                field += "\\r";
                break;
            default:
                field += character;
        }
    }
    return field;
}

}  // namespace snapkeep::cli
