#pragma once

#include <cstddef>
#include <vector>

#include "core/import/photo_source.h"
#include "core/photos/photo_kinds.h"

namespace snapkeep::import {

// A run's items that are one photo's partner files (see photo_partners.h): the items of one stem
// in one source folder (an item's locator up to its last "/"), more than one, at least one of them
// a picture, a raw file or a movie. Sidecars of a stem that has no such file form no group: each
// is filed on its own. The classic kinds form no groups.
struct PartnerGroups {
    std::vector<std::size_t> groupOf;              // each item's group number from 1 on; 0: on its own
    std::vector<std::vector<std::size_t>> members;  // each group's items in list order, group 1 first

    std::size_t GroupOf(std::size_t index) const { return index < groupOf.size() ? groupOf[index] : 0; }
    const std::vector<std::size_t>& MembersOf(std::size_t group) const { return members[group - 1]; }
};

PartnerGroups PartnerGroupsOf(const std::vector<SourceItem>& items, PhotoKinds kinds);

// The kind of an item in a partner group, by its name.
PhotoKind PartnerKindOf(const SourceItem& item);

}  // namespace snapkeep::import
