#include "core/import/import_error.h"

#include <string>

namespace snapkeep::import {
namespace {

class ImportErrorCategoryImpl final : public std::error_category {
public:
    const char* name() const noexcept override { return "import"; }
    std::string message(int value) const override {
        switch (static_cast<ImportError>(value)) {
        case ImportError::SourceChanged: return "the source is no longer the file that was copied";
        case ImportError::CopyChanged: return "its copy in the dated tree is gone or no longer holds the same bytes";
        case ImportError::OwnCopy: return "its copy in the dated tree is the source file itself";
        case ImportError::SourceInSaveTree: return "the source lies inside the save folder";
        }
        return "import error " + std::to_string(value);
    }
};

}  // namespace

const std::error_category& ImportErrorCategory() {
    static const ImportErrorCategoryImpl category;
    return category;
}

}  // namespace snapkeep::import
