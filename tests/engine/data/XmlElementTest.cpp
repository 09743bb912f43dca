// Required attributes and children, document-order children and number readings of the data files.
#include <gtest/gtest.h>

#include <functional>

#include "io/TextParts.h"
#include "io/XmlElement.h"
#include "rt/Runtime.h"

using com::vennic::io::XmlElement;

TEST(XmlElement, MissingAttributeOrChildNamesFileElementAndName) {
    XmlElement root =
        XmlElement::parse("<game>\n  <atlases>\n    <a id=\"1\"/>\n  </atlases>\n</game>", "g.xml");
    XmlElement a = root.child("atlases").children().at(0);
    try {
        // A missing attribute throws rt::TextError; the FAIL() below runs only if att returns
        // instead.
        a.att("name");
        FAIL();
    } catch (const rt::TextError& e) {
        EXPECT_EQ(e.text(), "g.xml: element <a> (line 3) is missing attribute \"name\"");
    }
    try {
        root.child("groups");
        FAIL();
    } catch (const rt::TextError& e) {
        EXPECT_EQ(e.text(), "g.xml: element <game> (line 1) is missing child element <groups>");
    }
}

TEST(XmlElement, MalformedTextRaisesWithTheLine) {
    try {
        XmlElement::parse("<a>\n<b x='1'>\n</a>", "s.xml");
        FAIL();
    } catch (const rt::TextError& e) {
        // rfind with position 0 can only match at the start, so this checks that the text begins
        // with the file name and the malformed-XML prefix.
        EXPECT_EQ(e.text().rfind("s.xml: malformed XML: ", 0), 0u) << e.text();
        EXPECT_NE(e.text().find("(line 3)"), std::string::npos) << e.text();
    }
    // A text holding only a comment has no root element and still throws.
    EXPECT_THROW(XmlElement::parse("<!-- nothing -->", "c.xml"), rt::TextError);
}

TEST(XmlElement, ChildrenInDocumentOrderWhateverTheirNames) {
    // The text run and the comment are not elements; the two <x> children stay separate entries in
    // document order.
    XmlElement root = XmlElement::parse("<r>text<x/><!--c--><y/><x/></r>", "");
    auto kids = root.children();
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0].name(), "x");
    EXPECT_EQ(kids[1].name(), "y");
    EXPECT_TRUE(root.hasChildElements());
    EXPECT_FALSE(kids[0].hasChildElements());
}

TEST(XmlElement, NumberReadings) {
    XmlElement e = XmlElement::parse(
        "<e i1='12abc' i2='0x1F' i3='abc' f1=' -2.5e1x' f2='x' b1='true' b2='True' b3='1'/>", "");
    // Integer readings take the leading digits (12abc gives 12), accept a 0x prefix (0x1F gives
    // 31) and give 0 when nothing parses.
    EXPECT_EQ(e.intAtt("i1"), 12);
    EXPECT_EQ(e.intAtt("i2"), 31);
    EXPECT_EQ(e.intAtt("i3"), 0);
    // Leading blanks and trailing junk are skipped, so -2.5e1 is -25; with no number at all the
    // float reading is NaN, not 0.
    EXPECT_EQ(e.floatAtt("f1"), -25.0);
    EXPECT_TRUE(std::isnan(e.floatAtt("f2")));
    // Only the exact text true reads as true: True and 1 are both false.
    EXPECT_TRUE(e.boolAtt("b1"));
    EXPECT_FALSE(e.boolAtt("b2"));
    EXPECT_FALSE(e.boolAtt("b3"));
}

TEST(XmlElement, BoundedReadingsRefuseValuesOutsideTheirRange) {
    XmlElement e = XmlElement::parse(
        "<e\n in='16384' hex='0x10' low='-1' high='16385' huge='99999999999' wraps='4294967297' "
        "long='123456789012345678901234567890123456789012345678901234567890' "
        "f='-2.5' nan='x' inf='1e999'/>",
        "d.xml");
    // Bounds are inclusive: 16384 at the top of 0 to 16384, and 0x10 (16) at the top of 1 to 16,
    // are both accepted.
    EXPECT_EQ(e.intAtt("in", 0, 16384), 16384);
    EXPECT_EQ(e.intAtt("hex", 1, 16), 16);
    EXPECT_EQ(e.floatAtt("f", -3, 3), -2.5);
    struct Case {
        std::function<void()> read;
        std::string message;
    };
    // Each message is a fragment searched for in the error; a value longer than 40 digits is cut
    // to 40 digits and an ellipsis, and an absent attribute reports missing rather than out of
    // range.
    const Case cases[] = {
        {[&] { e.intAtt("low", 0, 9); }, "attribute \"low\" is -1, out of range 0 to 9"},
        {[&] { e.intAtt("high", 0, 16384); },
         "attribute \"high\" is 16385, out of range 0 to 16384"},
        {[&] { e.intAtt("huge", 0, 16384); }, "attribute \"huge\" is 99999999999, out of range"},
        // The plain reading wraps this to 1, inside the range.
        {[&] { e.intAtt("wraps", 0, 16384); }, "attribute \"wraps\" is 4294967297, out of range"},
        {[&] { e.intAtt("long", 0, 9); },
         "attribute \"long\" is 1234567890123456789012345678901234567890..., out of range"},
        {[&] { e.floatAtt("nan", -1, 1); }, "attribute \"nan\" is x, out of range -1 to 1"},
        {[&] { e.floatAtt("inf", -1e6, 1e6); }, "attribute \"inf\" is 1e999, out of range"},
        {[&] { e.floatAtt("f", 0, 1); }, "attribute \"f\" is -2.5, out of range 0 to 1"},
        {[&] { e.intAtt("absent", 0, 1); }, "is missing attribute \"absent\""},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const rt::TextError& err) {
            EXPECT_EQ(err.text().rfind("d.xml: element <e> (line 1)", 0), 0u) << err.text();
            EXPECT_NE(err.text().find(c.message), std::string::npos) << err.text();
        }
    }
}

TEST(TextParts, DurationsAreCutToTenMilliseconds) {
    using com::vennic::io::readDurations;
    // Each value is cut down to a multiple of 10: 55 gives 50 and -5 gives -10, yet the lowest
    // int32 value gives -2147483640, since -2147483650 would not fit in 32 bits.
    EXPECT_EQ(readDurations("55,100"), (std::vector<int32_t>{50, 100}));
    EXPECT_EQ(readDurations("105,250"), (std::vector<int32_t>{100, 250}));
    EXPECT_EQ(readDurations("-5"), (std::vector<int32_t>{-10}));
    EXPECT_EQ(readDurations("-2147483648"), (std::vector<int32_t>{-2147483640}));
    // A trailing separator yields a final empty piece.
    EXPECT_EQ(com::vennic::io::split("3,7,", ','), (std::vector<std::string>{"3", "7", ""}));
}
