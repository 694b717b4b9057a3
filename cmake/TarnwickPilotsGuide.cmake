# The pilots' guide as the zips carry it, README-Tarnwick.txt: the text of
# platform/win32/README-pilots.md as it stands (its light Markdown reads as plain text), with
# CR LF line ends, which every Notepad shows as lines, under a name Windows opens.
# cmake -DGUIDE=README-pilots.md -DOUT=README-Tarnwick.txt -P TarnwickPilotsGuide.cmake
cmake_minimum_required(VERSION 3.25)

# Read and written as one string, never as a list: the guide's ; and [ ] stay as they are.
file(READ ${GUIDE} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT}.part "${text}")
file(RENAME ${OUT}.part ${OUT})
