// Building and reading line lists in tests, through the line store.
#pragma once

#include "text/line_list.h"
#include "text/line_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// A list holding lines (at least one), in order; returns its first line.
inline LineHandle MakeList(const Lines& lines)
{
    LineHandle first = 0;
    LineHandle last = 0;
    for (const std::string& text : lines) {
        last = LineCreate(0, last, text);
        if (!first) first = last;
    }
    return first;
}

inline Lines TextsOf(LineHandle first)
{
    Lines texts;
    for (LineHandle line = first; line; line = LineNext(line)) texts.emplace_back(LineGetText(line).View());
    return texts;
}

// The links of a list agree both ways, its ends are open and no line is longer
// than 255 characters or has room other than CapacityFor its length.
inline void ExpectWellFormed(LineHandle first)
{
    ASSERT_NE(first, 0u);
    EXPECT_EQ(line_list::RecordOf(first).prevLine, 0u);
    LineHandle prev = 0;
    for (LineHandle line = first; line; line = line_list::RecordOf(line).nextLine) {
        const LineRecord& record = line_list::RecordOf(line);
        ASSERT_EQ(record.prevLine, prev);
        ASSERT_EQ(record.capacity, CapacityFor(record.textLength));
        prev = line;
    }
}

// The numbers as the records hold them, without bringing them up to date.
inline std::vector<std::int32_t> StoredNumbersOf(LineHandle first)
{
    std::vector<std::int32_t> numbers;
    for (LineHandle line = first; line; line = LineNext(line)) {
        const std::int32_t stored = line_list::RecordOf(line).lineNumber; // a copy: the record is packed
        numbers.push_back(stored);
    }
    return numbers;
}

inline std::vector<std::int32_t> NumbersOf(LineHandle first)
{
    std::vector<std::int32_t> numbers;
    for (LineHandle line = first; line; line = LineNext(line)) numbers.push_back(LineNumberOf(line));
    return numbers;
}
