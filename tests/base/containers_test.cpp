/*
 * Checks the three containers, `stack`, `collection` and `array`, for how they grow, how they
 * search and what they refuse. Positions count from 1, and a search returns 0 when it finds
 * nothing. `array` keeps its storage rows apart from `tope`, the last row written, and many of the
 * checks turn on that difference.
 */
#include "base/array.h"
#include "base/collection.h"
#include "base/stack.h"
#include "support/workplace.h"

namespace demonio {
namespace {

// Needs at least one row, since the first one sets the number of columns. A larger `storage_rows`
// leaves unwritten rows at the end, beyond `tope`.
array array_of(const std::vector<array::Row>& rows, int storage_rows = 0) {
    array table(std::max(static_cast<int>(rows.size()), storage_rows), static_cast<int>(rows.front().size()));
    for (const array::Row& row : rows) {
        table.assign(table.tope() + 1, row);
    }
    return table;
}

TEST(Stack, GrowsAndShrinksInStepsAndGivesItemsBackInReverse) {
    stack<int> pila;
    for (int item = 1; item <= 25; ++item) {
        pila.push(item);
    }
    for (int item = 25; item >= 1; --item) {
        // Read before the pop, while `item` items are still held: 21 need 30 places, 20 fit in 20,
        // and 10 or fewer go back to 10.
        EXPECT_EQ(pila.capacidad(), item > 20 ? 30 : item > 10 ? 20 : 10) << item;
        EXPECT_EQ(pila.pop(), item);
    }
    EXPECT_THROW(pila.pop(), std::out_of_range);
    EXPECT_TRUE(pila.isempty());
    EXPECT_EQ(pila.capacidad(), 10);
}

TEST(Collection, FindsTheFirstKeyThatBeginsWithATextOrEqualsAnotherValue) {
    collection entries;
    entries.add("ABC", 1);
    entries.add("AB", 2);
    for (int key = 120; key < 130; ++key) {
        entries.add(key, std::to_string(key));
    }
    // The first match wins over the exact one: "ABC" begins with "AB" and was added earlier. The
    // rule does not work backwards, so "ABCD" finds nothing, and numbers must be equal, so 12 does
    // not find 120.
    EXPECT_EQ(entries.find("AB"), 1);
    EXPECT_EQ(entries.find(""), 1);
    EXPECT_EQ(entries.find("ABCD"), 0);
    EXPECT_EQ(entries.find(12), 0);
    EXPECT_EQ(entries.item(entries.find(129)), Value("129"));
    EXPECT_THROW((void)entries.item(0), std::out_of_range);
    EXPECT_THROW((void)entries.item(13), std::out_of_range);

    EXPECT_EQ(entries.capacidad(), 20);
    entries.empty();
    EXPECT_EQ(entries.find(""), 0);
    EXPECT_EQ(entries.capacidad(), 10);
}

TEST(Array, GrowsInStepsAndKeepsItsCells) {
    array table(10, 3);
    table.assign(1, {"a", "b", "c", "dropped"});
    // Each pair is the row written and the storage expected after it. Going from 11 straight to 40
    // must add several steps at once.
    for (const auto& [fila, rows] : {std::pair{10, 10}, {11, 20}, {40, 40}, {41, 50}}) {
        table.cprow(1, fila);
        EXPECT_EQ(table.rows(), rows);
        EXPECT_EQ(table.tope(), fila);
        EXPECT_EQ(table.get(fila, 3), Value("c"));
    }
    // Cells that the new row does not supply are emptied, not kept. Writing row 1 leaves `tope` at
    // 41, while the dump stops after the tenth row.
    table.assign(1, {"z"});
    EXPECT_THAT(table.dump(), testing::StartsWith("01: z; ; ; \n02: "));
    EXPECT_THAT(table.dump(), testing::EndsWith("\n10: a; b; c; \n"));
    EXPECT_EQ(table.tope(), 41);
}

TEST(Array, FindsWholeTextsUpToTheLastRowWritten) {
    array table = array_of({{"ABC", 1}, {"AB ", 2}});
    EXPECT_EQ(table.find("AB"), 2);
    EXPECT_EQ(table.find("AB", 1, 1), 0);
    EXPECT_EQ(table.find(2, 2), 2);
    // A clone has the cells but not `tope`, so a search finds nothing until it is told how many
    // rows to look at.
    EXPECT_EQ(table.clone().find("AB"), 0);
    EXPECT_EQ(table.clone().find("AB", 1, 2), 2);

    table.copy({{"x"}});
    EXPECT_EQ(table.tope(), 2);
    EXPECT_EQ(table.find("AB"), 0);
}

TEST(Array, SortsWholeRowsAndLeavesUnwrittenOnesLast) {
    array table = array_of({{"b", 10}, {"c", 9}, {"a", 100}}, 4);
    // The second argument is the number of rows that take part. Zero leaves the table alone; two
    // then puts 9 before 10, as numbers and not as texts, while the third row stays where it is.
    table.sort(1, 0);
    table.sort(2, 2);
    EXPECT_EQ(table.dump(), "01: c; 9; \n02: b; 10; \n03: a; 100; \n04: ; ; \n");
    table.sort();
    EXPECT_EQ(table.dump(), "01: a; 100; \n02: b; 10; \n03: c; 9; \n04: ; ; \n");
    table.sort(1, {}, array::Order::descending);
    EXPECT_EQ(table.dump(), "01: c; 9; \n02: b; 10; \n03: a; 100; \n04: ; ; \n");
}

TEST(Array, InsertsAndDeletesColumnsWithoutLosingOthers) {
    array table = array_of({{"a", "b"}});
    table.inscol(1);
    // After the first insertion there are three columns, so 4 is the place just past the last one
    // and appends.
    table.inscol(4);
    EXPECT_EQ(table.dump(), "01: ; a; b; ; \n");
    table.delcol(2);
    table.set(2, 3, "new");
    EXPECT_THAT(table.dump(), testing::StartsWith("01: ; b; ; \n02: ; ; new; \n"));
}

TEST(Array, AddsToCells) {
    // Each cell adds in its own way: decimals exactly, texts by joining, and a date by days, where
    // two days from 28 February 2024 pass the 29th. An empty cell takes the value itself, but a
    // number cannot be added to a text.
    array table = array_of({{*Decimal::parse("0.1"), "a", Date(2024, 2, 28), {}}});
    table.addto(1, 1, *Decimal::parse("0.2"));
    table.addto(1, 2, "b");
    table.addto(1, 3, 2);
    table.addto(1, 4, 5);
    EXPECT_THROW(table.addto(1, 2, 1), std::out_of_range);
    EXPECT_EQ(table.dump(), "01: 0.3; ab; 01/03/24; 5; \n");
}

TEST(Array, ReportsAPlaceOutOfRangeAndStaysAsItWas) {
    array table = array_of({{"a", std::make_shared<int>()}});
    EXPECT_THAT(
        [&] { table.set(12, 3, 1); },
        testing::ThrowsMessage<std::out_of_range>(testing::StrEq(
            "Índice fuera de rango\n\nArray dimensions: 1 x 2\nArray parameters: fila = 12 columna = 3"
            "\n\nArray dump:\n01: a; object; \n")));
    EXPECT_THROW((void)table.get(2), std::out_of_range);
    EXPECT_THROW(table.assign(0, {1}), std::out_of_range);
    EXPECT_THROW(table.cprow(2, 1), std::out_of_range);
    EXPECT_THROW(table.sort(1, 2), std::out_of_range);
    EXPECT_THROW(table.inscol(4), std::out_of_range);
    EXPECT_THROW(table.delcol(0), std::out_of_range);
    EXPECT_THROW(table.copy({{1, 2}, {3}}), std::out_of_range);
    EXPECT_EQ(table.dump(), "01: a; object; \n");
}

TEST(Array, TakesAFolderListingInPlaceOfTheLastOne) {
    Workplace place;
    for (int number = 10; number < 22; ++number) {
        place.folder.put("EFACTUR/" + std::to_string(number) + ".xml", "");
    }
    place.folder.put("EFACTUR/note.txt", "");
    array listing = xarray(10, 4);

    ASSERT_EQ(xadir(place.files, "EFACTUR\\*.xml", listing), 12);
    EXPECT_EQ(xget(listing, 12, 1), Value("21.xml"));
    EXPECT_EQ(xget(listing, 12, 3), Value(xadir(place.files, "EFACTUR\\21.xml").at(0).date));

    // The shorter listing must clear what the longer one left, or row 2 would still name a file.
    ASSERT_EQ(xadir(place.files, "EFACTUR\\*.txt", listing), 1);
    EXPECT_EQ(xget(listing, 2, 1), Value());
}

}  // namespace
}  // namespace demonio
