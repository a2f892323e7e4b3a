#include "core/import/partner_groups.h"

#include <map>
#include <string>
#include <utility>

#include "core/photos/photo_names.h"
#include "core/photos/photo_partners.h"

namespace snapkeep::import {

PhotoKind PartnerKindOf(const SourceItem& item) {
    return KindOfFile(item.name, PhotoKinds::Modern, PhotoListing::FolderTree);
}

PartnerGroups PartnerGroupsOf(const std::vector<SourceItem>& items, PhotoKinds kinds) {
    PartnerGroups groups;
    groups.groupOf.assign(items.size(), 0);
    if (kinds == PhotoKinds::Classic)
        return groups;
    struct Stem {
        std::vector<std::size_t> items;
        bool hasPhoto = false;
    };
    std::map<std::pair<std::string, std::string>, Stem> stems;
    std::vector<Stem*> inListOrder;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const SourceItem& item = items[index];
        const PhotoKind kind = PartnerKindOf(item);
        const std::string_view stem = PartnerStemOf(item.name);
        if (kind == PhotoKind::None || stem.empty() || !IsPlainFileName(item.name))
            continue;
        const std::size_t slash = item.locator.rfind('/');
        std::string folder = slash == std::string::npos ? std::string() : item.locator.substr(0, slash);
        auto [found, added] = stems.try_emplace({std::move(folder), PartnerKeyOf(stem)});
        if (added)
            inListOrder.push_back(&found->second);
        found->second.items.push_back(index);
        found->second.hasPhoto = found->second.hasPhoto || kind != PhotoKind::Sidecar;
    }
    for (Stem* stem : inListOrder) {
        if (stem->items.size() < 2 || !stem->hasPhoto)
            continue;
        groups.members.push_back(std::move(stem->items));
        for (const std::size_t index : groups.members.back())
            groups.groupOf[index] = groups.members.size();
    }
    return groups;
}

}  // namespace snapkeep::import
