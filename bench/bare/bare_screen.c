/* The floor for start-up time and resident size: a bare ncurses program in
 * C that draws a given screen and waits for a key. The screen is a file of
 * 25 x 80 cells, each four bytes of Unicode character (little-endian) and one
 * attribute byte (background x 16 + foreground), row by row. One colour pair
 * per colour combination met, as an ordinary ncurses program does. */
#define _XOPEN_SOURCE_EXTENDED 1
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <wchar.h>

enum { rows = 25, columns = 80, cell_bytes = 5 };

static short pair_for(unsigned char attribute, short pairs[128], short *used) {
    static const short curses_of_pc[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,
                                          COLOR_CYAN,  COLOR_RED,     COLOR_MAGENTA,
                                          COLOR_YELLOW, COLOR_WHITE};
    int colours = attribute & 0x77;
    if (pairs[colours] == 0) {
        pairs[colours] = ++*used;
        init_pair(*used, curses_of_pc[colours & 7], curses_of_pc[(colours >> 4) & 7]);
    }
    return pairs[colours];
}

int main(int argc, char **argv) {
    static unsigned char screen[rows * columns * cell_bytes];
    FILE *f = argc > 1 ? fopen(argv[1], "rb") : NULL;
    if (!f || fread(screen, 1, sizeof screen, f) != sizeof screen) {
        fprintf(stderr, "usage: bare_screen SCREEN-FILE\n");
        return 2;
    }
    fclose(f);
    setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    start_color();
    short pairs[128] = {0};
    short used = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const unsigned char *p = screen + (r * columns + c) * cell_bytes;
            wchar_t text[2] = {(wchar_t)(p[0] | p[1] << 8 | p[2] << 16 | (unsigned)p[3] << 24), 0};
            cchar_t cell;
            setcchar(&cell, text, (p[4] & 0x08) ? A_BOLD : A_NORMAL, pair_for(p[4], pairs, &used),
                     NULL);
            mvadd_wch(r, c, &cell);
        }
    }
    move(0, 0);
    refresh();
    getch();
    endwin();
    return 0;
}
