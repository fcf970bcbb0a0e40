#include "cli/standard_output.h"

#include <cerrno>
#include <fcntl.h>
#include <ostream>
#include <poll.h>
#include <system_error>
#include <unistd.h>

#include "cli/cli.h"

namespace duello::cli {

DescriptorBuffer::DescriptorBuffer(int fd) : fd_(fd), buffer_(65536) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool DescriptorBuffer::Drain() {
    const char* next = pbase();
    const char* const end = pptr();
    while (error_ == 0 && next < end) {
        const ssize_t wrote = ::write(fd_, next, static_cast<std::size_t>(end - next));
        if (wrote >= 0) {
            next += wrote;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // An output left non-blocking by another program: wait until it takes more.
            pollfd ready{fd_, POLLOUT, 0};
            if (::poll(&ready, 1, -1) < 0 && errno != EINTR) error_ = errno;
        } else if (errno != EINTR) {
            error_ = errno;
        }
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
    if (!Drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int DescriptorBuffer::sync() { return Drain() ? 0 : -1; }

std::string OutputFailure(const std::string& outputName, int error) {
    return "duello-cli: " + outputName + " could not be written: " + std::system_category().message(error);
}

int RunToDescriptor(int argc, const char* const* argv, int fd, std::ostream& err, const std::string& outputName) {
    // A closed output is refused before anything runs: nothing the command would do could be reported.
    if (::fcntl(fd, F_GETFD) < 0) {
        err << OutputFailure(outputName, errno) << '\n';
        return kRefused;
    }
    DescriptorBuffer buffer(fd);
    std::ostream out(&buffer);
    int code = Run(argc, argv, out, err);
    out.flush();
    if (buffer.Error() != 0) {
        err << OutputFailure(outputName, buffer.Error()) << '\n';
        if (code == kOk) code = kRefused;
    }
    return code;
}

}  // namespace duello::cli
