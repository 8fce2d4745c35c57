// A SQLite file read into the project database: the reader, the store path and its refusals.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "../generator/TextCompare.h"
#include "DbHelper.h"
#include "DbImport.h"
#include "ExchangeError.h"
#include "ProjectDAO.h"
#include "ProjectModel.h"

namespace {

const char* const kSchema[] = {
    "CREATE TABLE book_type (type_id INTEGER PRIMARY KEY, type_name VARCHAR(40) NOT NULL)",
    "CREATE TABLE book (isbn VARCHAR(20) PRIMARY KEY, title VARCHAR(80) NOT NULL, "
    "price DECIMAL(8,2), published DATE, type_id INTEGER NOT NULL REFERENCES book_type, "
    "cover BLOB, \"class\" TEXT)",
    "CREATE TABLE loan_item (loan_id INTEGER, line INTEGER, PRIMARY KEY (loan_id, line))",
    "CREATE TABLE \"作者\" (\"编号\" INTEGER PRIMARY KEY, \"姓名\" VARCHAR(20))",
    "CREATE VIEW cheap AS SELECT * FROM book WHERE price < 10"};

class SqliteImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        TDbHelper::SetDatabaseFile(dir_.filePath("projects.db"), true);
        WriteSchema();
    }

    void WriteSchema() { Write(File(), kSchema); }

    template <typename TStatements>
    static void Write(const QString& file, const TStatements& schema) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            for (const char* statement : schema) {
                QSqlQuery query(db);
                ASSERT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("fixture");
    }

    QString File() const { return dir_.filePath("library.sqlite"); }

    TDbImportRequest Request() const {
        TDbImportRequest request;
        request.source.kind = TDbKind::Sqlite;
        request.source.database = File();
        return request;
    }

    static qint64 Projects() { return TProjectDAO().ListProjects().size(); }

    QByteArray Digest() const {
        QFile file(File());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(SqliteImportTest, ImportsTheFileAsAProjectNamedAfterItWithTheReport) {
    const QByteArray before = Digest();
    const TDbImportResult result = DbImport::Import(Request());
    EXPECT_EQ(result.projectName, "library");
    EXPECT_EQ(result.classCount, 3);
    EXPECT_EQ(result.report,
              QStringList({"列book.cover的类型BLOB不受支持, 未导入",
                           "列book.class导入为成员class_: 类Book的成员名\"class\"是Java的保留字",
                           "表loan_item的主键由多列组成(loan_id, line), 未导入",
                           "表作者导入为类Table4: 名称中没有英文字母或数字",
                           "列作者.编号导入为成员column1: 名称中没有英文字母或数字",
                           "列作者.姓名导入为成员column2: 名称中没有英文字母或数字",
                           "视图cheap未导入: 只导入表"}));
    EXPECT_EQ(
        result.notices,
        QStringList({"已把各类的显示成员和引用成员设为查询条件(共4个), 查询页面可按它们搜索",
                     "从SQLite导入: 生成的应用使用MariaDB/MySQL数据库, 不使用这个SQLite文件"}));
    const TProjectList found = TProjectDAO().FindProjects("library");
    ASSERT_EQ(found.size(), 1);
    const TProjectModel model = ReadProjectModel(found[0].projectId);
    ASSERT_EQ(model.Classes().size(), 3);
    const TClassModel& book = model.Classes()[1];
    EXPECT_EQ(book.className, "Book");
    QStringList members;
    for (const TMember& m : book.members)
        members << m.memberName + ":" + m.memberType + ":" + QString::number(m.memberLength);
    EXPECT_EQ(members, QStringList({"isbn:字符串:20", "title:字符串:80", "price:小数型:8",
                                    "published:日期型:0", "typeId:BookType:0", "class_:文本型:0"}));
    EXPECT_EQ(book.KeyMember()->memberName, "isbn");
    EXPECT_EQ(book.DisplayMember()->memberName, "title");
    // read only: the file is unchanged and nothing was created beside it
    EXPECT_EQ(Digest(), before);
    EXPECT_FALSE(QFile::exists(File() + "-journal"));
    EXPECT_FALSE(QFile::exists(File() + "-wal"));
}

TEST_F(SqliteImportTest, RefusedImportsStoreNothing) {
    TDbImportRequest strict = Request();
    strict.strict = true;
    try {
        DbImport::Import(strict);
        FAIL() << "a strict import with a report was stored";
    } catch (const TExchangeError& error) {
        EXPECT_TRUE(
            error.Message().startsWith("数据库中有模型不能原样表示的内容, 没有导入任何内容:\n"
                                       "列book.cover的类型BLOB不受支持, 未导入"))
            << error.Message().toStdString();
    }
    EXPECT_EQ(Projects(), 0);

    TDbImportRequest filtered = Request();
    filtered.tables = "book_type";
    filtered.strict = true;
    EXPECT_EQ(DbImport::Import(filtered).classCount, 1);
    // the name is taken now: refused, unless another is given
    EXPECT_THROW(DbImport::Import(Request()), TNameTakenError);
    EXPECT_EQ(Projects(), 1);
    TDbImportRequest renamed = Request();
    renamed.projectName = "图书馆";
    EXPECT_EQ(DbImport::Import(renamed).projectName, "图书馆");
    EXPECT_EQ(Projects(), 2);

    // a name a project folder cannot take is refused by the model file import's checks
    renamed.projectName = "a/b";
    EXPECT_THROW(DbImport::Import(renamed), TExchangeError);
    EXPECT_EQ(Projects(), 2);
}

// Only an INTEGER PRIMARY KEY of a table with rowid is numbered by SQLite; any other integer
// key is assigned, told in a line that --strict does not refuse.
TEST_F(SqliteImportTest, IntegerKeysOtherThanTheRowidAreAssigned) {
    const char* const schema[] = {
        "CREATE TABLE numbered (id INTEGER PRIMARY KEY, v VARCHAR(10))",
        "CREATE TABLE constrained (id integer NOT NULL, v VARCHAR(10), PRIMARY KEY (id))",
        "CREATE TABLE plain_int (id INT PRIMARY KEY, v VARCHAR(10))",
        "CREATE TABLE descending (id INTEGER PRIMARY KEY DESC, v VARCHAR(10))",
        "CREATE TABLE no_rowid (id INTEGER PRIMARY KEY, v VARCHAR(10)) WITHOUT ROWID",
        "CREATE TABLE text_key (code VARCHAR(8) PRIMARY KEY, v VARCHAR(10))"};
    const QString file = dir_.filePath("keys.sqlite");
    Write(file, schema);
    TDbImportRequest request = Request();
    request.source.database = file;
    request.strict = true;
    const TDbImportResult result = DbImport::Import(request);
    EXPECT_TRUE(result.report.isEmpty()) << result.report.join('\n').toStdString();
    EXPECT_EQ(result.notices.mid(0, 3),
              QStringList({"表plain_int的主键列id不由数据库生成, 添加页面要求填写主键",
                           "表descending的主键列id不由数据库生成, 添加页面要求填写主键",
                           "表no_rowid的主键列id不由数据库生成, 添加页面要求填写主键"}));
    const TProjectModel model = ReadProjectModel(TProjectDAO().FindProjects("keys")[0].projectId);
    QStringList assigned;
    for (const TClassModel& c : model.Classes())
        if (c.KeyMember()->keyAssigned == 1)
            assigned << c.tableName;
    EXPECT_EQ(assigned, QStringList({"plain_int", "descending", "no_rowid"}));
}

TEST_F(SqliteImportTest, UnreadableSourcesAreRefusedWithTheirReason) {
    auto message = [](const TDbImportRequest& request) {
        try {
            DbImport::Import(request);
        } catch (const TExchangeError& error) {
            return error.Message();
        }
        return QString("stored");
    };
    TDbImportRequest missing = Request();
    missing.source.database = dir_.filePath("none.sqlite");
    EXPECT_EQ(message(missing), "没有找到SQLite数据库文件: " + missing.source.database);
    EXPECT_FALSE(QFile::exists(missing.source.database));

    QFile text(dir_.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4096, 'x'));
    text.close();
    TDbImportRequest notDb = Request();
    notDb.source.database = text.fileName();
    EXPECT_TRUE(message(notDb).startsWith("无法")) << message(notDb).toStdString();

    TDbImportRequest none = Request();
    none.tables = "nothing*";
    EXPECT_EQ(message(none), "数据库中没有与nothing*匹配的表");
    none.tables = "loan_item";
    EXPECT_EQ(message(none),
              "数据库中没有可以导入的表:\n表loan_item的主键由多列组成(loan_id, line), 未导入");
    EXPECT_EQ(Projects(), 0);
}

TEST(SchemaReaderUrlTest, UrlFormsAndRefusals) {
    TDbSource source;
    QString error;
    ASSERT_TRUE(SchemaReader::ParseUrl("mysql://lib@127.0.0.1:3307/library", source, error));
    EXPECT_EQ(source.kind, TDbKind::MySql);
    EXPECT_EQ(source.user, "lib");
    EXPECT_EQ(source.host, "127.0.0.1");
    EXPECT_EQ(source.port, 3307);
    EXPECT_EQ(source.database, "library");
    EXPECT_EQ(SchemaReader::DefaultProjectName(source), "library");
    ASSERT_TRUE(SchemaReader::ParseUrl("postgresql://db.example/shop", source, error));
    EXPECT_EQ(source.kind, TDbKind::PostgreSql);
    EXPECT_EQ(source.port, 0);
    ASSERT_TRUE(SchemaReader::ParseUrl("sqlite:///tmp/my%20shop.db", source, error));
    EXPECT_EQ(source.kind, TDbKind::Sqlite);
    EXPECT_EQ(source.database, "/tmp/my shop.db");
    EXPECT_EQ(SchemaReader::DefaultProjectName(source), "my shop");

    EXPECT_FALSE(SchemaReader::ParseUrl("mysql://lib:secret@host/library", source, error));
    EXPECT_EQ(error, "数据库URL中不能写密码: 请用环境变量BRENNOQUILL_DB_PASSWORD或在提示时输入");
    EXPECT_FALSE(SchemaReader::ParseUrl("mysql://host/", source, error));
    EXPECT_EQ(error, "数据库URL中缺少数据库名称: mysql://host/");
    EXPECT_FALSE(SchemaReader::ParseUrl("oracle://host/db", source, error));
    EXPECT_TRUE(error.startsWith("不支持的数据库URL: oracle://host/db"));
    EXPECT_FALSE(SchemaReader::ParseUrl("sqlite://", source, error));
}
