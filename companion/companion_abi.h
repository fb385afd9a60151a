/* The C interface between the player and its companion libraries:
 * lib/VidazAvavizi.so (the catalogues), Audio.so and Player.so (windows of
 * their own), found in the program folder and bound by name at first call.
 *
 * - Texts are NUL-terminated GB18030 bytes, arguments and answers alike.
 *   Lists are rows split at "\r\n" and fields split at "|" (a split must
 *   step over double-byte characters: "|" is also a trail byte); "0" in a
 *   field means none.
 * - An answer belongs to the library and stays valid until the next call of
 *   the same routine on the same thread; the caller copies it at once. NULL
 *   counts as an empty answer.
 * - Data routines are reentrant: any thread may call them at any time.
 * - Window handles are the program's int32 window ids. Window routines run
 *   on the program's UI thread and return at once; their windows report
 *   changes to the main window with message 525 (wParam the change code).
 * - The window libraries are built on the program's own toolkit: the
 *   program exports its symbols and the libraries use its windows, skin and
 *   message loop. */
#ifndef COMPANION_ABI_H
#define COMPANION_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* lib/VidazAvavizi.so. Pages are 1-based. */
typedef const char* (*CompanionSearch)(const char* keyword, int32_t page);
typedef const char* (*CompanionList)(void);
typedef const char* (*CompanionChart)(int32_t page);
typedef const char* (*CompanionResolve)(const char* hash_or_id);

const char* sousou(const char* keyword, int32_t page);     /* artist|title|hash|album */
const char* djkk_so(const char* keyword, int32_t page);    /* id|title|album|artist */
const char* So_qqmusic(const char* keyword, int32_t page); /* title|artist|stream URL */
const char* kuwo_so(const char* keyword, int32_t page);    /* title|artist|album|stream URL|picture URL */
const char* kg_sokeyword(void);                            /* one row of hot keywords */
const char* kg_somi(void);                                 /* one row of ranking words */
const char* kgnew(int32_t page);                           /* artist|title|hq|hash|album|released */
const char* kg_bsp(int32_t page);                          /* artist|title|side text|hash|album */
const char* kgjx(const char* hash);                        /* picture URL|stream URL|lyric */
const char* kg_hashurl(const char* hash);                  /* stream URL */
const char* djkk_jx(const char* id);                       /* stream URL */

/* Audio.so */
typedef int32_t (*CompanionLevels)(int32_t stream, int32_t* left, int32_t* right);
typedef int32_t (*CompanionWindow)(const char* folder, int32_t window, const char* skin, int32_t colour);
typedef int32_t (*CompanionAbout)(const char* folder, int32_t window, const char* skin, int32_t colour,
                                  const char* version, const char* title);
typedef int32_t (*CompanionLyricSearch)(const char* folder, int32_t window, const char* skin, const char* song,
                                        const char* title, const char* singer, int32_t colour);

int32_t GetVocaltract(int32_t stream, int32_t* left, int32_t* right); /* levels 0..32768 */
int32_t Setting(const char* folder, int32_t window, const char* skin, int32_t colour);
int32_t S_theme(const char* folder, int32_t window, const char* skin, int32_t colour);
int32_t jl_men(const char* folder, int32_t window, const char* skin, int32_t colour);
int32_t guanyu_(const char* folder, int32_t window, const char* skin, int32_t colour, const char* version,
                const char* title);
int32_t so_lrc(const char* folder, int32_t window, const char* skin, const char* song, const char* title,
               const char* singer, int32_t colour);

/* Player.so */
typedef int32_t (*CompanionDownload)(const char* skin, const char* song_folder, int32_t colour);
typedef int32_t (*CompanionTags)(const char* song, const char* duration, const char* bitrate);
typedef int32_t (*CompanionUser)(const char* folder, int32_t window, const char* skin, int32_t colour, int32_t x,
                                 int32_t y);
typedef int32_t (*CompanionSingerPicture)(int32_t window, const char* singer, const char* song, const char* folder);

int32_t Download(const char* skin, const char* song_folder, int32_t colour);
int32_t MP3tag_Main(const char* song, const char* duration, const char* bitrate);
int32_t MyUserio(const char* folder, int32_t window, const char* skin, int32_t colour, int32_t x, int32_t y);
int32_t kgso_tx(int32_t window, const char* singer, const char* song, const char* folder);

#ifdef __cplusplus
}
#endif

#endif
