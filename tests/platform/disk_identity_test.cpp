// What a file on disk is: a rewrite with the same bytes is the same
// contents, a change of one byte at the same size is not, and the hash
// does not depend on how the file is read.
#include "platform/disk_identity.h"

#include "harness/test_dirs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void write_plain(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TEST(DiskIdentity, TellsContentsApartWhateverTheMetadataSays) {
    const std::string dir = make_test_dir("disk_identity");
    const std::string path = dir + "/PLAN.TSK";
    std::string bytes(70000, 'a'); // several read blocks and a tail
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('a' + i % 23);
    write_plain(path, bytes);
    const disk_identity first = identity_of_path(path);
    ASSERT_TRUE(first.known);
    EXPECT_EQ(first.size, 70000);
    EXPECT_EQ(first.hash, bytes_hash(bytes.data(), bytes.size()))
        << "read in blocks or at once, the same hash";
    EXPECT_TRUE(same_metadata(first, identity_of_path(path)));

    // The same bytes under a new inode (a checkout, another program's safe
    // save): other metadata, the same contents.
    write_plain(dir + "/copy", bytes);
    ASSERT_EQ(std::rename((dir + "/copy").c_str(), path.c_str()), 0);
    const disk_identity rewritten = identity_of_path(path);
    EXPECT_FALSE(same_metadata(first, rewritten));
    EXPECT_TRUE(same_contents(first, rewritten));

    // One byte changed in place, the size kept: other contents.
    std::string changed = bytes;
    changed[65537] = 'Z';
    write_plain(path, changed);
    EXPECT_FALSE(same_contents(first, identity_of_path(path)));

    // Found ignoring case, as a load finds it; a missing file is unknown.
    EXPECT_TRUE(identity_of_path(dir + "/plan.tsk").known);
    EXPECT_FALSE(identity_of_path(dir + "/NONE.TSK").known);
    EXPECT_FALSE(same_contents(first, identity_of_path(dir + "/NONE.TSK")));
}

// A load hashes the bytes in the pieces it reads them in (the head, then
// each table); any division, and any rest read afterwards, gives the hash
// of the whole.
TEST(DiskIdentity, PiecesOfAnySizeHashAsTheWhole) {
    std::string bytes(1000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 13);
    const uint64_t whole = bytes_hash(bytes.data(), bytes.size());
    for (size_t piece : {1u, 5u, 31u, 32u, 33u, 64u, 999u}) {
        content_hasher hasher;
        for (size_t at = 0; at < bytes.size(); at += piece)
            hasher.add(bytes.data() + at, std::min(piece, bytes.size() - at));
        EXPECT_EQ(hasher.result(), whole) << "pieces of " << piece;
    }
    EXPECT_NE(bytes_hash(bytes.data(), 999), whole) << "one byte shorter";
    std::string swapped = bytes;
    std::swap(swapped[0], swapped[8]); // two words of the same block
    EXPECT_NE(bytes_hash(swapped.data(), swapped.size()), whole);

    const std::string dir = make_test_dir("disk_identity_pieces");
    write_plain(dir + "/F", bytes);
    const int fd = ::open((dir + "/F").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    content_hasher first_part;
    first_part.add(bytes.data(), 100);
    const disk_identity finished = finish_identity(fd, metadata_of_descriptor(fd), first_part);
    ::close(fd);
    EXPECT_TRUE(finished.known);
    EXPECT_EQ(finished.size, 1000);
    EXPECT_EQ(finished.hash, whole);
    EXPECT_TRUE(same_metadata(finished, identity_of_path(dir + "/F")));
}

TEST(DiskIdentity, TheDescriptorsOffsetIsLeftWhereItWas) {
    const std::string dir = make_test_dir("disk_identity_fd");
    write_plain(dir + "/F", "0123456789");
    const int fd = ::open((dir + "/F").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char head[3];
    ASSERT_EQ(::read(fd, head, 3), 3);
    EXPECT_EQ(identity_of_descriptor(fd).size, 10);
    char next = 0;
    ASSERT_EQ(::read(fd, &next, 1), 1);
    EXPECT_EQ(next, '3') << "a load reading on from here is not disturbed";
    ::close(fd);
}

// Modification times far in the future (a clock set wrong, a touch with a
// typing slip) are told apart to the nanosecond, and taking them in
// does not overflow.
TEST(DiskIdentity, FarModificationTimesAreKeptExactly) {
    const std::string dir = make_test_dir("disk_identity_far_times");
    const std::string path = dir + "/PLAN.TSK";
    write_plain(path, "plan");
    for (time_t seconds : {time_t{10413792000} /* 2300 */, time_t{13569465600} /* 2400 */}) {
        SCOPED_TRACE(seconds);
        const timespec times[2] = {{seconds, 5}, {seconds, 5}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        const disk_identity at = identity_of_path(path);
        ASSERT_TRUE(at.known);
        EXPECT_TRUE(same_metadata(at, identity_of_path(path)));
        const timespec later[2] = {{seconds, 6}, {seconds, 6}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
        EXPECT_FALSE(same_metadata(at, identity_of_path(path))) << "one nanosecond later";
    }
}

} // namespace
