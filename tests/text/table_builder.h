// Builds a scrambled table for a test from texts given as lists of pieces.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

#include "make_table.h"

namespace cyr::test {

inline std::vector<unsigned char> BuildTable(std::initializer_list<std::initializer_list<std::string_view>> texts) {
    std::vector<std::vector<std::string_view>> pieces;
    for (const auto& text : texts) pieces.emplace_back(text);
    std::vector<MarkupText> markup(pieces.begin(), pieces.end());
    std::vector<unsigned char> table(4096);
    const TableResult result = MakeScrambledTable(markup, table.data(), table.size());
    EXPECT_EQ(result.error, TableError::None) << DescribeTableError(result.error) << " in text " << result.textNumber;
    table.resize(result.size);
    return table;
}

}  // namespace cyr::test
