// SPDX-License-Identifier: MIT
#pragma once

// A GoogleTest listener that leaves the reason of each skipped test where ctest's closing list of
// skips finds it: a file named after the test in NUMERELLO_SKIP_DIR (tests/SkipReasons.cmake).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

class SkipRecorder final : public testing::EmptyTestEventListener {
public:
    static void Install() {
        if (const char* directory = std::getenv("NUMERELLO_SKIP_DIR"); directory && *directory)
            testing::UnitTest::GetInstance()->listeners().Append(new SkipRecorder(directory));
    }

private:
    explicit SkipRecorder(std::string directory) : m_directory(std::move(directory)) {}

    void OnTestEnd(const testing::TestInfo& info) override {
        const testing::TestResult* result = info.result();
        if (result == nullptr || !result->Skipped())
            return;
        std::string reason;
        for (int i = 0; i < result->total_part_count(); ++i)
            if (result->GetTestPartResult(i).skipped())
                reason += result->GetTestPartResult(i).message();
        std::string name = std::string(info.test_suite_name()) + "." + info.name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        std::error_code ignored;
        std::filesystem::create_directories(m_directory, ignored);
        std::ofstream(m_directory + "/" + name) << (reason.empty() ? "skipped" : reason) << '\n';
    }

    std::string m_directory;
};
