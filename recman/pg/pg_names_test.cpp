// The server engine's names: the table name rule, identifier quoting, and
// connection strings with their passwords masked.
#include "recman/pg/pg_names.h"

#include <gtest/gtest.h>

namespace recman {
namespace pg {
namespace {

TEST(PgNamesTest, TableNamesFoldAsciiCaseAndKeepTheFolders) {
  EXPECT_EQ(TableName("DADES/PropietH.dat"), "dades/propieth.dat");
  EXPECT_EQ(TableName("dades/propieth.dat"), TableName("Dades/PROPIETH.DAT"));
  // Letters beyond ASCII stay as they are (UTF-8 bytes).
  EXPECT_EQ(TableName("DADES/Àrees.dat"), "dades/Àrees.dat");
}

TEST(PgNamesTest, LongNamesAreCutWithAHashAndStayApart) {
  std::string base(60, 'a');
  std::string one = TableName("DADES/" + base + "1.dat");
  std::string two = TableName("DADES/" + base + "2.dat");
  EXPECT_EQ(one.size(), kMaxIdentifier);
  EXPECT_EQ(two.size(), kMaxIdentifier);
  EXPECT_NE(one, two);
  EXPECT_EQ(one.substr(0, 46), ("dades/" + base).substr(0, 46));
  EXPECT_EQ(one[46], '~');
  EXPECT_EQ(TableName("DADES/" + base + "1.DAT"), one);  // the hash is of the folded name
  // A cut never splits a UTF-8 character: "à" is two bytes across byte 46.
  std::string accented = std::string(45, 'b') + "\xC3\xA0" + std::string(30, 'c');
  std::string cut = TableName(accented);
  EXPECT_EQ(cut.substr(0, 46), std::string(45, 'b') + "~");
  EXPECT_LE(cut.size(), kMaxIdentifier);
  // Exactly 63 bytes is kept whole.
  std::string exact(63, 'x');
  EXPECT_EQ(TableName(exact), exact);
}

TEST(PgNamesTest, RelativePathsOnlyInsideTheRoot) {
  std::string rel;
  ASSERT_TRUE(RelativeTo("/srv/brol", "/srv/brol/DADES/x.dat", &rel));
  EXPECT_EQ(rel, "DADES/x.dat");
  EXPECT_FALSE(RelativeTo("/srv/brol", "/srv/brolx/DADES/x.dat", &rel));
  EXPECT_FALSE(RelativeTo("/srv/brol", "/srv/brol", &rel));
  ASSERT_TRUE(RelativeTo("/", "/x.dat", &rel));
  EXPECT_EQ(rel, "x.dat");
}

TEST(PgNamesTest, IdentifiersAreQuotedWithTheirQuotesDoubled) {
  EXPECT_EQ(QuoteIdentifier("dades/x.dat"), "\"dades/x.dat\"");
  EXPECT_EQ(QuoteIdentifier("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(QuoteIdentifier("x\"; DROP TABLE y; --"), "\"x\"\"; DROP TABLE y; --\"");
  EXPECT_EQ(QuoteIdentifier(""), "\"\"");
}

TEST(PgNamesTest, PasswordsAreMaskedInEveryForm) {
  EXPECT_EQ(MaskConnection("host=srv password=s3cret dbname=brol"),
            "host=srv password=*** dbname=brol");
  EXPECT_EQ(MaskConnection("host=srv password = 'with space\\' and quote' user=x"),
            "host=srv password = *** user=x");
  EXPECT_EQ(MaskConnection("PASSWORD=abc"), "PASSWORD=***");
  EXPECT_EQ(MaskConnection("host=srv dbname=brol"), "host=srv dbname=brol");
  EXPECT_EQ(MaskConnection("postgresql://zul:s3cret@srv:5432/brol"),
            "postgresql://zul:***@srv:5432/brol");
  EXPECT_EQ(MaskConnection("postgres://srv/brol?user=zul&password=s3cret&sslmode=require"),
            "postgres://srv/brol?user=zul&password=***&sslmode=require");
  EXPECT_EQ(MaskConnection("postgresql://zul@srv/brol"), "postgresql://zul@srv/brol");
  for (const char* c : {"password=", "password='unterminated", "x password=y=z"})
    EXPECT_EQ(MaskConnection(c).find("unterminated"), std::string::npos) << c;
  EXPECT_EQ(MaskConnection("x password=y=z").find("y=z"), std::string::npos);
  // Unencoded "/", "?" and "@" in a URI's password, a keyword given
  // encoded, a URI given as a value: the password is never shown.
  const struct {
    const char* connection;
    const char* masked;
  } kUris[] = {
      {"postgresql://zul:pa/ss@srv/brol", "postgresql://zul:***@srv/brol"},
      {"postgresql://zul:pa?ss@srv/brol?sslmode=require",
       "postgresql://zul:***@srv/brol?sslmode=require"},
      {"postgres://zul:p@ss/w?rd@srv:5432/brol", "postgres://zul:***@srv:5432/brol"},
      {"postgresql://srv/brol?pass%77ord=a/b?c&user=zul",
       "postgresql://srv/brol?pass%77ord=***&user=zul"},
      {"postgresql://srv/brol?PassWord=x", "postgresql://srv/brol?PassWord=***"},
      {"host=srv dbname=postgresql://zul:s/cret@srv/brol",
       "host=srv dbname=postgresql://zul:***@srv/brol"},
  };
  for (const auto& u : kUris) EXPECT_EQ(MaskConnection(u.connection), u.masked) << u.connection;
}

}  // namespace
}  // namespace pg
}  // namespace recman
