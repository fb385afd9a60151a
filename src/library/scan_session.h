// Starting an adding job from the UI thread (the folder scan and the chosen
// files share it): the job's files go to one group, followed by its serial
// while indexes shift, through a RowAdder on music_db; the caller hears each
// batch and the end. Also where the choosers are looked for, and the message
// shown when there is none.
//
// Threads: UI thread only.
#pragma once

#include <functional>
#include <string>

#include "library/scan_rows.h"
#include "library/scan_worker.h"
#include "platform/desktop/file_chooser.h"

class SongListView;

// The song lists as adding sees them: song_list, unless tests install
// their own (an empty port means song_list again).
SongListPort song_list_port_of(SongListView& list);
void set_song_list_port(SongListPort port);
const SongListPort& song_list_port();

using BatchDone = std::function<void(const std::string& last_added_path, const AddCounts& counts)>;
using AddingDone = std::function<void(const AddCounts& counts, const AddingJobEnd& end)>;
// Queues the job behind any running one. The job's known paths and
// callbacks are filled here.
void start_adding(AddingJob job, int32_t group, BatchDone on_batch_done, AddingDone on_done);

void set_chooser_places(platform::ChooserPlaces places);
const platform::ChooserPlaces& chooser_places();
// The chooser's paths in GB18030; empty when cancelled or failed. With no
// chooser at all, a message box says what to install.
std::vector<std::string> chosen_paths(const platform::ChooserAnswer& answer);
