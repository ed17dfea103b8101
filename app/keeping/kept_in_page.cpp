#include "app/keeping/kept_in_page.h"

#include <cstdio>

#include "host/web/page.h"

namespace vorn::app {

namespace {

class PageRecord : public host::RecordSink {
  public:
    void write(std::string_view line) override {
        if (given_up_ || host::page::keep_line(line)) return;
        given_up_ = true;
        std::fputs("vorn: the page's storage takes no more of this game; it is not kept\n", stderr);
    }

  private:
    bool given_up_ = false;
};

}  // namespace

std::unique_ptr<KeptInPage> KeptInPage::open() {
    if (!host::page::keeps_game()) return nullptr;
    return std::unique_ptr<KeptInPage>(new KeptInPage());
}

std::optional<KeptGame::Record> KeptInPage::left() const {
    std::optional<std::string> text = host::page::kept_record();
    if (!text) return std::nullopt;
    // Written a whole line at a time; what follows the last line end was not written here.
    text->erase(text->rfind('\n') + 1);
    return Record{std::move(*text), static_cast<std::time_t>(host::page::kept_written())};
}

void KeptInPage::set_aside() {
    host::page::keep_set_aside();
}

std::unique_ptr<host::RecordSink> KeptInPage::begin(std::string_view first, bool keep_old) {
    host::page::keep_begin(first, keep_old);
    return std::make_unique<PageRecord>();
}

std::unique_ptr<host::RecordSink> KeptInPage::go_on(std::size_t whole) {
    host::page::keep_go_on(whole);
    return std::make_unique<PageRecord>();
}

void KeptInPage::finished() {
    host::page::keep_finished();
}

}  // namespace vorn::app
