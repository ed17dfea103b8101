/*
 * Keeps the game through the functions of the web page, which hold all the state; the objects here
 * have none of their own. Opening asks the page first whether it keeps a game, and the other calls
 * pass straight on to it.
 */
#include "app/keeping/kept_in_page.h"

#include "host/web/page.h"

namespace vorn::app {

namespace {

class PageRecord : public host::RecordingOutput {
  public:
    std::optional<std::string> write(std::string_view line) override {
        // A refused line becomes a reason in words, which the caller can put in its message.
        if (host::page::keep_line(line)) return std::nullopt;
        return "the storage takes no more";
    }
};

}  // namespace

std::unique_ptr<KeptInPage> KeptInPage::open() {
    if (!host::page::keeps_game()) return nullptr;
    return std::unique_ptr<KeptInPage>(new KeptInPage());
}

std::optional<KeptGame::Left> KeptInPage::left() const {
    const std::optional<std::string> text = host::page::kept_record();
    if (!text) return std::nullopt;
    // name() stands in for a file name when the text is parsed.
    return Left{host::parse_recording(*text, name(), host::UnendedLine::dropped),
                static_cast<std::time_t>(host::page::kept_written())};
}

void KeptInPage::set_aside() {
    host::page::keep_set_aside();
}

std::unique_ptr<host::RecordingOutput> KeptInPage::begin(std::string_view first, bool keep_old) {
    host::page::keep_begin(first, keep_old);
    return std::make_unique<PageRecord>();
}

void KeptInPage::finished() {
    host::page::keep_finished();
}

}  // namespace vorn::app
