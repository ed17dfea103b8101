#include "app/keeping/keeping.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/keeping/continue_question.h"
#include "app/keeping/record_survey.h"

namespace vorn::app {

namespace {

// A record of the title alone is not offered.
bool has_keys(const host::Recording& recording) {
    return std::any_of(recording.events.begin(), recording.events.end(),
                       [](const host::RecordedEvent& event) {
                           return event.kind != host::RecordedEvent::Kind::clock;
                       });
}

}  // namespace

Keeping keep(KeptGame& kept, KeptChoice choice, const AskToContinue& ask, const char* program,
             const std::string& header, const std::string* replayed) {
    const std::optional<KeptGame::Record> left = kept.left();
    std::optional<host::Recording> recording;
    std::optional<game::Place> place;
    if (left) {
        try {
            recording = host::parse_recording(left->text, kept.name());
            if (has_keys(*recording)) place = survey_record(*recording);
        } catch (const host::RecordingError& error) {
            std::fprintf(stderr,
                         "%s: %s; the game kept there does not fit this game and is set aside "
                         "as %s\n",
                         program, error.what(), kept.set_aside_name().c_str());
            kept.set_aside();
        }
    }
    Keeping keeping;
    const bool go_on = place && replayed == nullptr &&
                       (choice == KeptChoice::go_on ||
                        (choice == KeptChoice::ask &&
                         ask(continue_question(left->written, std::time(nullptr), *place))));
    if (go_on) {
        keeping.sink = kept.go_on(left->text.size());
        keeping.go_on = std::move(recording);
        return keeping;
    }
    std::string first = header;
    if (replayed != nullptr) {
        first += *replayed;
        if (first.back() != '\n') first += '\n';
    }
    keeping.sink = kept.begin(first, place.has_value());
    return keeping;
}

}  // namespace vorn::app
