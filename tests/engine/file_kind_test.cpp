#include <gtest/gtest.h>

#include "file_kind_cases.h"
#include "file_signature.h"

namespace {

TEST(FileKind, TellsTextFromImagesArchivesAndZeroBytes) {
    for (const FileKindCase& c : FILE_KIND_CASES) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
        EXPECT_STREQ(cyr::FileKindName(cyr::KindOfFile(bytes, c.bytes.size())), c.kind) << c.name;
    }
}

// A signature cut short is no signature, and is read as the text it is.
TEST(FileKind, ReadsNoSignaturePastTheEnd) {
    const unsigned char png[] = {0x89, 'P', 'N', 'G'};
    for (std::size_t length = 0; length <= sizeof png; ++length)
        EXPECT_EQ(cyr::KindOfFile(png, length), cyr::FileKind::Text) << length;
}

}  // namespace
