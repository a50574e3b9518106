/*
 * Checks how HTML becomes plain paragraphs, which addresses count as web addresses, and how a
 * WebView loads and shows a page. The text and address tests call the functions directly with
 * tables of cases. The WebView tests share a fixture that puts an in-process transport behind the
 * HTTP client, so a request stays pending until the test answers it, and the test runs a frame
 * before it looks at the view. The view's callbacks write into one event list, so a test compares
 * what happened and in which order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/InProcessTransport.h"
#include "engine/scene/Label.h"
#include "engine/ui/HtmlText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/WebView.h"
#include "ui_fixtures.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

TEST(HtmlTextTest, PagesBecomeParagraphsOfPlainText) {
    struct Case {
        const char* name;
        std::string html;
        Lines expected;
    };
    const Case cases[] = {
        {"plain text", "just text", {"just text"}},
        {"paragraphs", "<p>one</p><p>two</p>", {"one", "two"}},
        {"white space collapses", "<p>  a \n\t b  </p>", {"a b"}},
        {"inline tags keep the words together",
         "<p>a <b>bold</b> <a href='x'>link</a>.</p>",
         {"a bold link."}},
        {"line breaks stay inside the paragraph", "<p>line 1<br>line 2<br/></p>", {"line 1\nline 2"}},
        {"head, scripts and styles are hidden",
         "<html><head><title>T</title><style>p{}</style></head><body><script>var a = '<p>';</script>"
         "<p>shown</p></body></html>",
         {"shown"}},
        {"comments and doctype", "<!DOCTYPE html><!-- <p>no</p> --><p>yes</p>", {"yes"}},
        {"upper-case tags", "<P>one<BR>two</P><DIV>three</DIV>", {"one\ntwo", "three"}},
        {"lists and headings",
         "<h1>Title</h1><ul><li>first</li><li>second</li></ul>",
         {"Title", "first", "second"}},
        {"entities", "<p>&lt;tag&gt; &amp; &quot;q&quot; &#20013;&#x6587;</p>", {"<tag> & \"q\" 中文"}},
        {"Chinese text", "<p>服务协议</p><p>第一条</p>", {"服务协议", "第一条"}},
        {"an unclosed tag ends the text", "<p>kept</p><div", {"kept"}},
        {"an unclosed script hides the rest", "<p>kept</p><script>lost", {"kept"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message; since EXPECT does not stop the loop, one run reports
        // the failing rows together.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(htmlToParagraphs(c.html), c.expected);
    }
}

TEST(HtmlTextTest, EntitiesDecodeAndUnknownOrBrokenOnesStay) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Text that is no complete, valid reference stays as it stands: "&amp" lacks its semicolon and
    // "&#xZZ;" has no digits. A number that is well formed but no character, past 10FFFF or a
    // surrogate such as D800, becomes U+FFFD instead, written here as its UTF-8 bytes EF BF BD.
    const Case cases[] = {
        {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"a&nbsp;b", "a b"},
        {"&#65;&#x42;&#X43;", "ABC"},
        {"&mdash;&hellip;&ldquo;&rdquo;", "—…“”"},
        {"&unknown; &amp", "&unknown; &amp"},
        {"&#xZZ; &#; &#0;", "&#xZZ; &#; &#0;"},
        {"&#x110000;", "\xEF\xBF\xBD"},
        {"&#xD800;", "\xEF\xBF\xBD"},
        {"R&D", "R&D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decodeHtmlEntities(c.text), c.expected);
    }
}

TEST(WebAddressTest, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"http://example.org/page.html", true},
        {"https://example.org", true},
        {"HTTPS://EXAMPLE.ORG/A", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"http://", false},
        {"http:///path", false},
        {"example.org", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(WebView::isWebAddress(c.url), c.web);
    }
}

class WebViewTest : public testing::WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Set before a test can load anything, so requests wait in the transport for the test's
        // answer instead of going out to the network.
        client.setTransport(transport);
        view = WebView::create();
        // A fatal failure here ends SetUp before the null pointer is used, and GoogleTest then
        // skips the test body.
        ASSERT_NE(view, nullptr);
        view->setHttpClient(&client);
        view->setContentSize({400, 500});
        view->setTextFontSize(24);
        scene->addChild(view);
        view->setOnLoadStarted(
            [this](WebView*, const std::string& url) { events.push_back("started " + url); });
        view->setOnLoadFinished(
            [this](WebView*, const std::string& url) { events.push_back("finished " + url); });
        view->setOnLoadFailed(
            [this](WebView*, const std::string& url) { events.push_back("failed " + url); });
    }
    void TearDown() override {
        // A test's sink refers to a local of the test body, which is gone by now, so it is
        // replaced before the base teardown can log anything.
        setLogSink({});
        WidgetTest::TearDown();
    }

    // Reads the labels from the scroll view in child order, skipping other nodes, so a test
    // compares what is on display and not just what the view reports.
    Lines shownTexts() const {
        Lines texts;
        for (Node* node : view->getScrollView()->getInnerContainer()->getChildren()) {
            if (auto* label = dynamic_cast<Label*>(node)) texts.push_back(label->getString());
        }
        return texts;
    }

    // Kept here as well as given to the client, so a test can inspect the pending requests and
    // answer them.
    std::shared_ptr<InProcessTransport> transport = std::make_shared<InProcessTransport>();
    HttpClient client;
    WebView* view = nullptr;
    Lines events;
};

TEST_F(WebViewTest, RefusesAddressesThatAreNotWebPages) {
    Lines logged;
    setLogSink([&](const std::string& line) { logged.push_back(line); });
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "about:blank"}) {
        SCOPED_TRACE(url);
        // Emptied for each address, so the single event and single log line expected below belong
        // to this address alone.
        events.clear();
        logged.clear();
        EXPECT_FALSE(view->loadURL(url));
        // A refused address gives a failure without a start before it, and it does so inside
        // loadURL: no frame has run yet.
        EXPECT_EQ(events, Lines{std::string("failed ") + url});
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("refusing"), std::string::npos);
        EXPECT_FALSE(view->isLoading());
    }
    // The refusals came before a request was made, so the transport saw none.
    EXPECT_TRUE(transport->history().empty());
}

TEST_F(WebViewTest, ShowsTheTextOfAPageAnsweredOverHttp) {
    const std::string url = "http://127.0.0.1:8080/agreement/register.html";
    ASSERT_TRUE(view->loadURL(url));
    EXPECT_TRUE(view->isLoading());
    EXPECT_EQ(events, Lines{"started " + url});
    ASSERT_EQ(transport->pending().size(), 1u);
    EXPECT_EQ(transport->pending()[0].url, url);

    // The title and the heading hold the same text, so the number of labels is what shows that the
    // title stays hidden: 1 heading + 30 paragraphs = 31.
    std::string body = "<html><head><title>注册协议</title></head><body><h1>注册协议</h1>";
    for (int i = 1; i <= 30; ++i)
        body += "<p>第" + std::to_string(i) + "条 &amp; more text</p>";
    body += "</body></html>";
    ASSERT_TRUE(transport->answer(0, 200, body));
    frame();
    EXPECT_EQ(events, (Lines{"started " + url, "finished " + url}));
    EXPECT_FALSE(view->isLoading());
    const Lines texts = shownTexts();
    ASSERT_EQ(texts.size(), 31u);
    EXPECT_EQ(texts[0], "注册协议");
    EXPECT_EQ(texts[1], "第1条 & more text");
    EXPECT_EQ(view->getParagraphs(), texts);

    // Longer than the view, so a drag scrolls it.
    ScrollView* scroll = view->getScrollView();
    EXPECT_GT(scroll->getInnerContainerSize().height, 500);
    const float top = scroll->getContentTop();
    // The finger moves 200 units, rests for 0.2 s and only then lifts. The check asks for more
    // than 150 of those 200, which leaves room for a drag that takes a little way to begin.
    drag({200, 100}, {200, 300}, 10, false);
    run(0.2f);
    release({200, 300});
    EXPECT_GT(scroll->getContentTop(), top + 150);
}

TEST_F(WebViewTest, FailedAndStaleAnswersShowNothing) {
    ASSERT_TRUE(view->loadURL("https://example.org/a"));
    // loadURL succeeded because the request went out; the 404 turns it into a failure later, and
    // the body sent with it must not be shown.
    ASSERT_TRUE(transport->answer(0, 404, "<p>not found</p>"));
    frame();
    EXPECT_EQ(events, (Lines{"started https://example.org/a", "failed https://example.org/a"}));
    EXPECT_TRUE(shownTexts().empty());

    events.clear();
    // The second load replaces the first while both requests are open. The old answer arrives
    // first and with status 200, yet it must bring neither an event nor text.
    ASSERT_TRUE(view->loadURL("https://example.org/old"));
    ASSERT_TRUE(view->loadURL("https://example.org/new"));
    ASSERT_TRUE(transport->answer("old", 200, "<p>old page</p>"));
    ASSERT_TRUE(transport->answer("new", 200, "<p>new page</p>"));
    frame();
    EXPECT_EQ(events, (Lines{"started https://example.org/old", "started https://example.org/new",
                             "finished https://example.org/new"}));
    EXPECT_EQ(shownTexts(), Lines{"new page"});
}

}  // namespace
}  // namespace engine
