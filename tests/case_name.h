// Names each case of a parameterised test after the case's own name field, so
// a failure reads as the case it is.
#pragma once

#include <gtest/gtest.h>

#include <string>

struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& test) const
    {
        return std::string(test.param.name);
    }
};
