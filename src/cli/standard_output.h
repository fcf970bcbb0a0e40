// duello-cli's output written straight to a file descriptor, every write checked: a full disk, a
// closed or read-only output ends the command with a message and exit 1 rather than a cut file.
#pragma once

#include <iosfwd>
#include <streambuf>
#include <string>
#include <vector>

namespace duello::cli {

/// A stream buffer writing to a file descriptor with write(2), 64 KiB at a time. It keeps the errno
/// of the first write that failed; after it, nothing more is written and every write fails.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd);
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

    /// The errno of the first failed write; 0 while every write went through.
    int Error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool Drain();

    int fd_;
    int error_ = 0;
    std::vector<char> buffer_;
};

/// The message of an output that could not be written, as duello-cli prints it on the error stream.
std::string OutputFailure(const std::string& outputName, int error);

/// Runs duello-cli (Run) with its output going to the descriptor, and flushes it at the end. When the
/// descriptor is not open, nothing is run; when it is not open or a write to it failed, a message naming
/// the output goes to err and the exit code is 1, or the command's own when it already failed.
int RunToDescriptor(int argc, const char* const* argv, int fd, std::ostream& err,
                    const std::string& outputName = "standard output");

}  // namespace duello::cli
