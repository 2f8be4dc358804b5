#include <gtest/gtest.h>

#include "app/input_file.h"
#include "app/section_form.h"
#include "test_support.h"

using namespace verdalix;

namespace {

struct TypedNumber {
    const char* text;
    long double value;
};

void PrintTo(const TypedNumber& c, std::ostream* os) { *os << c.text; }

class AcceptedNumber : public testing::TestWithParam<TypedNumber> {};

struct RefusedText {
    const char* text;
    const char* message;
};

void PrintTo(const RefusedText& c, std::ostream* os) { *os << c.text; }

class RefusedNumber : public testing::TestWithParam<RefusedText> {};

// The reference section typed as a user would, with decimal commas.
SectionForm typedForm()
{
    SectionForm form;
    form.title = "Trave 30x50 - città";
    form.numbers = {"300",    "500",    "40", "45,5", "628",     "1256", "450", "30",
                    "-850,5", "120,25", "5",  "1,25", "-3,5e-3", "0,01", "0,85"};
    form.csv = true;
    return form;
}

}  // namespace

TEST_P(AcceptedNumber, ReadsWithACommaOrAPoint)
{
    const FormNumber number = checkFormNumber(GetParam().text);
    ASSERT_TRUE(number.value) << number.error;
    EXPECT_EQ(*number.value, GetParam().value);
    EXPECT_EQ(number.error, "");
}

INSTANTIATE_TEST_SUITE_P(Texts, AcceptedNumber,
                         testing::Values(TypedNumber{"400", 400.0L}, TypedNumber{"0,85", 0.85L},
                                         TypedNumber{"0.85", 0.85L}, TypedNumber{"-3,5e-3", -0.0035L},
                                         TypedNumber{"1.5E2", 150.0L}, TypedNumber{",5", 0.5L},
                                         TypedNumber{"1250", 1250.0L}, TypedNumber{"1,2500", 1.25L}));

TEST_P(RefusedNumber, SaysWhy)
{
    const FormNumber number = checkFormNumber(GetParam().text);
    EXPECT_FALSE(number.value);
    EXPECT_EQ(number.error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedNumber,
    testing::Values(RefusedText{"", "valore mancante"},
                    RefusedText{"1.250", "\"1.250\" è ambiguo (1250 o 1,25?): scrivere 1250 oppure 1,25"},
                    RefusedText{"-2,500", "\"-2,500\" è ambiguo (-2500 o -2,5?): scrivere -2500 oppure -2,5"},
                    RefusedText{"300mm", "\"300mm\" non è un numero (esempi: 400, 0,85, -3,5e-3)"},
                    RefusedText{"1.250,5", "\"1.250,5\" non è un numero (esempi: 400, 0,85, -3,5e-3)"},
                    RefusedText{"1,2,3", "\"1,2,3\" non è un numero (esempi: 400, 0,85, -3,5e-3)"},
                    RefusedText{"- 5", "\"- 5\" non è un numero (esempi: 400, 0,85, -3,5e-3)"}));

TEST(SectionForm, ATitleLongerThanItsLineOrOnTwoLinesIsRefused)
{
    EXPECT_EQ(checkFormTitle("Trave 30x50"), "");
    EXPECT_EQ(checkFormTitle(std::string(35, 'x')), "");
    EXPECT_EQ(checkFormTitle(std::string(36, 'x')), "al massimo 35 byte (ora 36)");
    EXPECT_EQ(checkFormTitle("riga\nseconda"), "il titolo sta su una riga");
}

TEST(SectionForm, WritesSeventeenLinesWithCommasMadePointsAndTheNamesAsComments)
{
    EXPECT_EQ(inputFileBytes(typedForm()),
              "Trave 30x50 - città\r\n"
              "300      b\r\n500      H\r\n40       c1\r\n45.5     c2\r\n628      As1\r\n1256     As2\r\n"
              "450      fyk\r\n30       Rck\r\n-850.5   Nsd\r\n120.25   Msd\r\n5        scaleN\r\n1.25     scaleM\r\n"
              "-3.5e-3  eps_cu\r\n0.01     eps_su\r\n0.85     alpha_c\r\nCSV\r\n");
    SectionForm noSpreadsheet = typedForm();
    noSpreadsheet.csv = false;
    const std::string bytes = inputFileBytes(noSpreadsheet);
    EXPECT_EQ(bytes.substr(bytes.size() - 13), "alpha_c\r\nNO\r\n");
}

TEST(SectionForm, TheInputFileReaderReadsBackEveryValueTyped)
{
    test::ScratchDirectory dir;
    writeSectionForm(typedForm(), "sezione.txt");
    const SectionData read = readInputFile("sezione.txt");
    EXPECT_EQ(read.title, "Trave 30x50 - città");
    const long double expected[] = {300.0L,  500.0L,  40.0L, 45.5L, 628.0L,   1256.0L, 450.0L, 30.0L,
                                    -850.5L, 120.25L, 5.0L,  1.25L, -0.0035L, 0.01L,   0.85L};
    for (std::size_t i = 0; i < kInputFields.size(); ++i)
        EXPECT_EQ(read.*kInputFields[i].field, expected[i]) << kInputFields[i].name;
    EXPECT_EQ(read.csvFlag, "CSV");
}

TEST(SectionForm, AFieldInErrorWritesNothingAndKeepsTheOldFile)
{
    test::ScratchDirectory dir;
    test::writeBytes("sezione.txt", "earlier");
    SectionForm form = typedForm();
    form.numbers[7] = "1.250";  // Rck
    EXPECT_EQ(firstFormError(form), "Rck: \"1.250\" è ambiguo (1250 o 1,25?): scrivere 1250 oppure 1,25");
    EXPECT_EQ(test::runErrorOf([&] { writeSectionForm(form, "sezione.txt"); }), firstFormError(form));
    EXPECT_EQ(test::readBytes("sezione.txt"), "earlier");
}

TEST(SectionForm, AFileReadShowsEachValueInAShortTextWithAComma)
{
    SectionData section;
    section.title = "T";
    section.b = 300.0L;
    section.c2 = 45.5L;
    section.As1 = 1.234L;  // "1,234" could be read as 1234
    section.eps_cu = -0.0035L;
    section.alpha_c = 0.85L;
    section.csvFlag = "csv";
    const SectionForm form = sectionFormOf(section);
    EXPECT_EQ(form.numbers[0], "300");
    EXPECT_EQ(form.numbers[3], "45,5");
    EXPECT_EQ(form.numbers[4], "1,2340");
    EXPECT_EQ(form.numbers[12], "-0,0035");
    EXPECT_EQ(form.numbers[14], "0,85");
    EXPECT_EQ(form.numbers[1], "0");
    EXPECT_TRUE(form.csv);
    EXPECT_EQ(firstFormError(form), "");
}

TEST(SectionForm, AChosenFileUnderTheWorkingFolderIsNamedRelativeToIt)
{
    EXPECT_EQ(nameUnderWorkingFolder("/home/ing/lavori/sezione.txt", "/home/ing/lavori"), "sezione.txt");
    EXPECT_EQ(nameUnderWorkingFolder("/home/ing/lavori/a/s.txt", "/home/ing/lavori/"), "a/s.txt");
    EXPECT_EQ(nameUnderWorkingFolder("/home/ing/lavori2/s.txt", "/home/ing/lavori"), "/home/ing/lavori2/s.txt");
    EXPECT_EQ(nameUnderWorkingFolder("/tmp/s.txt", "/home/ing"), "/tmp/s.txt");
}
