// A temporary directory for tests that work on real files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempDir {
public:
    TempDir()
    {
        // mkdtemp writes the name it chose over the X's, so it needs a writable buffer: data() of
        // a non-const string.
        std::string pattern = (std::filesystem::temp_directory_path() / "miro-test-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
    }
    ~TempDir()
    {
        // The error_code overloads report failure here instead of throwing, since an exception
        // leaving a destructor ends the test program.
        std::error_code ignored;
        // A test may have taken away access to the directory. Without the owner's rights back,
        // remove_all could not empty it.
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path(const std::string& name) const { return root_ + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

private:
    std::string root_;
};

// Works in a directory for as long as it lives.
class InDirectory {
public:
    // The old directory is read in the initialiser list, before the body changes it. The current
    // directory belongs to the whole process, so nested objects must end in reverse order, as
    // scopes do.
    explicit InDirectory(const std::string& path) : home(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~InDirectory() { std::filesystem::current_path(home); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::filesystem::path home;
};
