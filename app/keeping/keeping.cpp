/*
 * Decides at the start of a run what becomes of the game an earlier run left, and opens the record
 * of this one. The old record is read and played through to find where it stands, then the player
 * may be asked, and only then is the record begun anew, since that replaces the old one. The
 * output handed back is wrapped so that a failing write ends the keeping and not the game.
 */
#include "app/keeping/keeping.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/keeping/continue_question.h"
#include "app/keeping/record_survey.h"
#include "base/quote.h"
#include "host/recording/recording_file.h"

namespace vorn::app {

namespace {

// A record of the title alone is not offered.
bool has_keys(const host::Recording& recording) {
    // Clock readings alone do not count, so a record with no events, or with nothing but readings,
    // gives false.
    return std::any_of(recording.events.begin(), recording.events.end(),
                       [](const host::RecordedEvent& event) {
                           return event.kind != host::RecordedEvent::Kind::clock;
                       });
}

std::string text_of(const host::Recording& recording) {
    std::string text;
    for (const host::RecordedEvent& event : recording.events)
        text += host::format_event(event);
    return text;
}

// Where keeping the game fails, the player loses only the chance to continue it: one line, and
// nothing more is written.
class GivingUp : public host::RecordingOutput {
  public:
    GivingUp(std::unique_ptr<host::RecordingOutput> out, const char* program, std::string where)
        : out_(std::move(out)), program_(program), where_(std::move(where)) {}

    std::optional<std::string> write(std::string_view line) override {
        // After the first failure `out_` is empty and each later line is dropped here, so the
        // message appears once.
        if (!out_) return std::nullopt;
        if (const auto reason = out_->write(line)) {
            std::fprintf(stderr, "%s: cannot keep this game in %s: %s\n", program_, where_.c_str(),
                         reason->c_str());
            out_.reset();
        }
        // The failure has been reported already, so the caller is told of success either way.
        return std::nullopt;
    }

  private:
    std::unique_ptr<host::RecordingOutput> out_;
    const char* program_;
    std::string where_;
};

}  // namespace

Keeping keep(KeptGame& kept, KeptChoice choice, const AskToContinue& ask, const char* program,
             const std::string& header, const host::Recording* replayed) {
    std::optional<KeptGame::Left> left;
    std::optional<game::Place> place;
    // The messages of both errors quote what they name.
    const auto set_aside = [&](const std::runtime_error& error) {
        std::fprintf(stderr,
                     "%s: %s; the game kept there does not fit this game and is set aside as "
                     "%s\n",
                     program, error.what(), kept.set_aside_name().c_str());
        kept.set_aside();
        // `place` is still empty here, as the error came before it was set, so nothing is offered
        // and no old record is kept below.
        left.reset();
    };
    try {
        left = kept.left();
        // Stays empty when the record plays to the game's own end, which leaves nothing to
        // continue.
        if (left && has_keys(left->recording)) place = survey_record(left->recording);
    } catch (const host::RecordingError& error) {
        set_aside(error);
    } catch (const host::RecordingFileError& error) {
        set_aside(error);
    }
    Keeping keeping;
    // A recording given to replay rules out going on, and the player is then not asked, whatever
    // `choice` says.
    const bool go_on = place && replayed == nullptr &&
                       (choice == KeptChoice::go_on ||
                        (choice == KeptChoice::ask &&
                         ask(continue_question(left->written, std::time(nullptr), *place))));
    // Copied out as text before the recording is moved into `keeping` below.
    const std::string first = header + (go_on      ? text_of(left->recording)
                                        : replayed ? text_of(*replayed)
                                                   : "");
    // The old record is kept only if it could have been continued and is not. Without an output
    // the game still runs, and `written` stays 0.
    if (auto out = kept.begin(first, !go_on && place.has_value())) {
        keeping.output = std::make_unique<GivingUp>(std::move(out), program,
                                                    quote(kept.name(), quote_longest_name));
        keeping.written = first.size();
    }
    if (go_on) keeping.go_on = std::move(left->recording);
    return keeping;
}

}  // namespace vorn::app
