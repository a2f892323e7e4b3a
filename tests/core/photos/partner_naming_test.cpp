/*
 * Tests how the partner files of one photo (raw file, picture, sidecars) are tied together by a
 * shared stem, and how a batch names them when the target folder already holds files.
 * PartnerStemOf gives each name the stem of the photo it belongs to, and PartnerKeyOf turns a stem
 * into the key that groups it. FileGroup puts every partner into one PhotoCopyBatch with its stem
 * and group count. Finish then returns one FilingResult per file, in the order the files were
 * added. The tables check three things: a clash at any partner's name moves every partner to the
 * same numbered name, identical bytes at the chosen name count as filed, and nothing already in
 * the folder is overwritten.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/photos/photo_copy.h"
#include "core/photos/photo_partners.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

using snapkeep::testing::NamesIn;
using snapkeep::testing::ReadWholeFile;
using snapkeep::testing::TemporaryFolder;

// The last extension is dropped, and when a sidecar extension follows JPG or cr2, in either letter
// case, that one is dropped too. After TXT it stays, so NOTES.TXT.xmp keeps NOTES.TXT as its stem.
// A name without an extension, or one that is only an extension, has an empty stem.
TEST(PartnerStemOf, ASidecarOfAWholeNameBelongsToThatPhotosStem) {
    const struct {
        const char* name;
        const char* stem;
    } cases[] = {
        {"IMG_0001.JPG", "IMG_0001"},      {"IMG_0001.CR2", "IMG_0001"},      {"IMG_0001.XMP", "IMG_0001"},
        {"IMG_0001.JPG.xmp", "IMG_0001"},  {"IMG_0001.cr2.XMP", "IMG_0001"},  {"MVI_0005.THM", "MVI_0005"},
        {"NOTES.TXT.xmp", "NOTES.TXT"},    {"A.B.JPG", "A.B"},                {"NOEXTENSION", ""},
        {".XMP", ""},
    };
    for (const auto& one : cases)
        EXPECT_EQ(PartnerStemOf(one.name), one.stem) << one.name;
    // Keys ignore letter case, so stems that differ only in case put their files in one group.
    EXPECT_EQ(PartnerKeyOf("img_0001"), PartnerKeyOf("IMG_0001"));
}

// One photo's partner files as one batch files them.
struct Partner {
    std::string name;
    std::string bytes;
};

// Four partners of one stem: a raw file, its picture and two sidecars. Results come back in this
// order, and the tests index them by it.
const std::vector<Partner> kGroup = {
    {"IMG_0001.CR2", "raw bytes"},
    {"IMG_0001.JPG", "jpeg bytes"},
    {"IMG_0001.XMP", "metadata"},
    {"IMG_0001.JPG.xmp", "jpeg metadata"},
};

// Each partner becomes one photo in the same folder. The group value is stored as its partner
// count, and only a nonzero group gives it a stem. With 0 the files are named as unrelated photos,
// although their names share a stem.
std::vector<FilingResult> FileGroup(const std::string& folder, const std::vector<Partner>& partners,
                                    std::size_t group = 1) {
    PhotoCopyBatch batch;
    for (const Partner& partner : partners) {
        PhotoToFile photo;
        photo.folder = folder;
        photo.name = partner.name;
        photo.size = partner.bytes.size();
        // The lambda holds its own copy of the bytes, so it stays valid after the loop moves on,
        // and hands them to the sink in a single call.
        photo.read = [bytes = partner.bytes](const files::ByteSink& sink) { return sink(bytes); };
        photo.partners = group;
        if (group != 0)
            photo.stem = std::string(PartnerStemOf(partner.name));
        batch.Add(std::move(photo));
    }
    return batch.Finish();
}

// In the sidecar case an identical IMG_0001.XMP does not keep the sidecar at its plain name: the
// group moves to _1 together and the sidecar is copied there. In the numbered case
// IMG_0001_1.JPG.xmp holds different bytes, so _1 is refused for the whole group and _2 is chosen.
TEST(PartnerNaming, AClashOfAnyPartnerRenamesTheWholeGroupAndIdenticalNamesCountAsFiled) {
    const struct {
        const char* what;
        std::map<std::string, std::string> before;  // what the day folder already holds
        std::vector<std::string> filedAs;           // each partner's name afterwards
        // One outcome per partner, in kGroup's order.
        std::vector<FilingOutcome> outcomes;
    } cases[] = {
        {"free names",
         {},
         {"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.XMP", "IMG_0001.JPG.xmp"},
         {FilingOutcome::Copied, FilingOutcome::Copied, FilingOutcome::Copied, FilingOutcome::Copied}},
        {"the photo clashes",
         {{"IMG_0001.JPG", "another photo"}},
         {"IMG_0001_1.CR2", "IMG_0001_1.JPG", "IMG_0001_1.XMP", "IMG_0001_1.JPG.xmp"},
         {FilingOutcome::KeptBeside, FilingOutcome::KeptBeside, FilingOutcome::KeptBeside, FilingOutcome::KeptBeside}},
        {"the photo clashes, a sidecar's plain name holds its bytes",
         {{"IMG_0001.JPG", "another photo"}, {"IMG_0001.XMP", "metadata"}},
         {"IMG_0001_1.CR2", "IMG_0001_1.JPG", "IMG_0001_1.XMP", "IMG_0001_1.JPG.xmp"},
         {FilingOutcome::KeptBeside, FilingOutcome::KeptBeside, FilingOutcome::KeptBeside, FilingOutcome::KeptBeside}},
        {"a partner already filed beside",
         {{"IMG_0001.JPG", "another photo"}, {"IMG_0001_1.XMP", "metadata"}},
         {"IMG_0001_1.CR2", "IMG_0001_1.JPG", "IMG_0001_1.XMP", "IMG_0001_1.JPG.xmp"},
         {FilingOutcome::KeptBeside, FilingOutcome::KeptBeside, FilingOutcome::AlreadyFiled, FilingOutcome::KeptBeside}},
        {"a different file at the first numbered name of a sidecar",
         {{"IMG_0001.CR2", "another raw"}, {"IMG_0001_1.JPG.xmp", "other metadata"}},
         {"IMG_0001_2.CR2", "IMG_0001_2.JPG", "IMG_0001_2.XMP", "IMG_0001_2.JPG.xmp"},
         {FilingOutcome::KeptBeside, FilingOutcome::KeptBeside, FilingOutcome::KeptBeside, FilingOutcome::KeptBeside}},
        {"the whole group filed before",
         {{"IMG_0001.CR2", "raw bytes"}, {"IMG_0001.JPG", "jpeg bytes"}, {"IMG_0001.XMP", "metadata"},
          {"IMG_0001.JPG.xmp", "jpeg metadata"}},
         {"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.XMP", "IMG_0001.JPG.xmp"},
         {FilingOutcome::AlreadyFiled, FilingOutcome::AlreadyFiled, FilingOutcome::AlreadyFiled,
          FilingOutcome::AlreadyFiled}},
    };
    // Each case gets a fresh folder, so one case's files are no clash for the next.
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        TemporaryFolder folder;
        for (const auto& [name, bytes] : one.before)
            folder.WriteFile(name, bytes);
        const std::vector<FilingResult> results = FileGroup(folder.Path().string(), kGroup);
        ASSERT_EQ(results.size(), kGroup.size());
        for (std::size_t index = 0; index < kGroup.size(); ++index) {
            EXPECT_EQ(results[index].outcome, one.outcomes[index]) << kGroup[index].name;
            EXPECT_EQ(results[index].filedAs, (folder.Path() / one.filedAs[index]).string());
            // Verified holds for files found in place as well as for copies.
            EXPECT_TRUE(results[index].verified) << kGroup[index].name;
            EXPECT_EQ(ReadWholeFile(results[index].filedAs), kGroup[index].bytes);
        }
        // Nothing that was there is replaced.
        for (const auto& [name, bytes] : one.before)
            EXPECT_EQ(ReadWholeFile(folder.Path() / name), bytes) << name;
    }
}

// With no group, each file looks only at its own name: the JPG alone moves to _1 and the others
// keep their plain names.
TEST(PartnerNaming, FilesWithoutPartnersAreNamedEachOnItsOwn) {
    TemporaryFolder folder;
    folder.WriteFile("IMG_0001.JPG", "another photo");
    const std::vector<FilingResult> results = FileGroup(folder.Path().string(), kGroup, 0);
    ASSERT_EQ(results.size(), kGroup.size());
    EXPECT_EQ(results[0].filedAs, (folder.Path() / "IMG_0001.CR2").string());
    EXPECT_EQ(results[1].filedAs, (folder.Path() / "IMG_0001_1.JPG").string());
    EXPECT_EQ(results[2].filedAs, (folder.Path() / "IMG_0001.XMP").string());
    EXPECT_EQ(results[3].filedAs, (folder.Path() / "IMG_0001.JPG.xmp").string());
    // The photo held before plus all four partners.
    EXPECT_EQ(NamesIn(folder.Path()).size(), 5u);
}

}  // namespace
}  // namespace snapkeep
