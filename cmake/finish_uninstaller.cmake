# SPDX-License-Identifier: MIT
# Run by makensis on the uninstaller it has just made, before it packs it into the installer.
# The uninstaller is made from the installer's own stub, so its version resource describes the
# installer: its description is put right, in place, and then it is signed as the rest are.
# cmake -DSETTINGS=<file> -DUNINSTALLER=<.exe> -P finish_uninstaller.cmake
cmake_minimum_required(VERSION 3.18)
include(${SETTINGS})
include(${CMAKE_CURRENT_LIST_DIR}/authenticode.cmake)

# Each text of the version resource is UTF-16 ending in a NUL, its length recorded beside it: a
# shorter text padded with NULs keeps that record right, and reads as the shorter text. The stub
# checks a CRC-32 of everything from its 513th byte to the CRC itself, which ends its data (the
# 28-byte header at a multiple of 512 says where): it is computed again.
set(replace_description [==[
    use strict;
    my ($file, $from, $to) = @ARGV;
    ($from . $to) =~ /^[\x20-\x7e]*$/ or die "the descriptions must be printable ASCII\n";
    length($to) <= length($from) or die "the uninstaller's description is the longer\n";
    $_ = join('', map { "$_\0" } split(//, $_)) for ($from, $to);
    $to .= "\0" x (length($from) - length($to));
    open(my $exe, '+<:raw', $file) or die "$file: $!\n";
    my $bytes = do { local $/; <$exe> };
    my $found = () = $bytes =~ /\Q$from\E/g;
    $found == 1 or die "$file holds the installer's description $found times, not once\n";

    my @table = map {
        my $c = $_;
        $c = $c & 1 ? 0xEDB88320 ^ ($c >> 1) : $c >> 1 for 1 .. 8;
        $c;
    } 0 .. 255;
    sub crc32 {
        my $crc = 0xFFFFFFFF;
        $crc = $table[($crc ^ $_) & 0xFF] ^ ($crc >> 8) for unpack('C*', $_[0]);
        return $crc ^ 0xFFFFFFFF;
    }
    my $header = 512;
    $header += 512 until $header + 28 > length($bytes)
        or substr($bytes, $header + 4, 16) eq pack('V', 0xDEADBEEF) . 'NullsoftInst';
    $header + 28 <= length($bytes) or die "$file has no NSIS header\n";
    my $crc_at = $header + unpack('V', substr($bytes, $header + 24, 4)) - 4;
    my $crc = unpack('V', substr($bytes, $crc_at, 4));
    crc32(substr($bytes, 512, $crc_at - 512)) == $crc or die "$file: its CRC is not as expected\n";

    $bytes =~ s/\Q$from\E/$to/;
    substr($bytes, $crc_at, 4) = pack('V', crc32(substr($bytes, 512, $crc_at - 512)));
    seek($exe, 0, 0) and print $exe $bytes and close($exe) or die "$file: $!\n";
]==])
if(CPACK_TRELVIX_PERL)
    execute_process(
        COMMAND ${CPACK_TRELVIX_PERL} -e "${replace_description}" "${UNINSTALLER}"
            "${CPACK_TRELVIX_INSTALLER_DESCRIPTION}" "${CPACK_TRELVIX_UNINSTALLER_DESCRIPTION}"
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "perl could not describe the uninstaller ${UNINSTALLER}")
    endif()
endif()
trelvix_sign_if_asked(${UNINSTALLER})
