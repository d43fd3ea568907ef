/*
 * Wraps libzip for the club's backup zips. ZipWriter opens a new or truncated archive, queues
 * files under names that usrIsBareMemberName accepts, and does the real reading and deflating in
 * close(), which reports progress through a callback. An archive never closed is discarded by the
 * destructor. ZipReader opens an archive read-only and caches each member's name and its folder
 * and link flags once. It then extracts or verifies single members by index, raising PellError
 * with libzip's code and text.
 */
#include "ZipArchive.h"

#include "PellError.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

// Formats the archive's last libzip error as its code followed by its message.
QString libraryError(zip_t* archive)
{
    zip_error_t* error = zip_get_error(archive);
    return QStringLiteral("zip error %1: %2")
        .arg(zip_error_code_zip(error))
        .arg(QString::fromLocal8Bit(zip_error_strerror(error)));
}

// zip_open reports failure only as an int code, so a temporary zip_error_t is built from it to get
// the message and is then released.
QString openError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return QStringLiteral("zip error %1: %2").arg(code).arg(text);
}

}  // namespace

bool usrIsBareMemberName(const QString& name)
{
    // Empty, "." and ".." are refused before the per-character check.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // Any slash or backslash, a colon, a control character or DEL rejects the name.
        // "Members.db" passes; "a/b", "C:x" and a name containing a tab do not.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20
            || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

ZipWriter::ZipWriter(const QString& path) : m_path(path)
{
    int code = 0;
    // ZIP_TRUNCATE ignores the contents of an existing file at that path.
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!m_zip)
        throw PellError(QStringLiteral("Cannot create \"%1\" - %2").arg(path, openError(code)));
}

ZipWriter::~ZipWriter()
{
    // m_zip is null after a successful close(); otherwise zip_discard drops the queued changes
    // without writing.
    if (m_zip)
        zip_discard(m_zip);
}

void ZipWriter::addFile(const QString& sourcePath, const QString& memberName)
{
    // The name is checked before anything is queued, so a refused name leaves the archive
    // unchanged.
    if (!usrIsBareMemberName(memberName))
        throw PellError(QStringLiteral("\"%1\" is not a bare file name").arg(memberName));
    // Start 0 and length -1 take the whole file, which is read only when the archive is closed.
    zip_source_t* source = zip_source_file(m_zip, QFile::encodeName(sourcePath).constData(), 0, -1);
    if (!source)
        throw PellError(libraryError(m_zip));
    const zip_int64_t index =
        zip_file_add(m_zip, memberName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // The source is freed here because libzip takes ownership of it only when zip_file_add
        // succeeds.
        zip_source_free(source);
        throw PellError(libraryError(m_zip));
    }
    // libzip deflates at its highest level unless told; the usual level 6
    // makes files a few per cent larger in a fraction of the time.
    if (zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 6) != 0)
        throw PellError(libraryError(m_zip));
}

namespace {

// Bridges libzip's C callback to the caller's std::function, which close() passes in as state.
void reportProgress(zip_t*, double share, void* state)
{
    (*static_cast<const std::function<void(double)>*>(state))(share);
}

}  // namespace

void ZipWriter::close(const std::function<void(double)>& progress)
{
    // Progress is reported in steps of at least 1%. The pointer to progress is valid only during
    // this call, which is why a failed close removes it.
    if (progress)
        zip_register_progress_callback_with_state(m_zip, 0.01, reportProgress, nullptr,
                                                  const_cast<std::function<void(double)>*>(&progress));
    if (zip_close(m_zip) != 0) {
        const QString reason = libraryError(m_zip);
        // The zip stays open (to be discarded) and must not call back into
        // a caller that has gone.
        zip_register_progress_callback_with_state(m_zip, 0, nullptr, nullptr, nullptr);
        throw PellError(QStringLiteral("Cannot write \"%1\" - %2").arg(m_path, reason));
    }
    // zip_close has freed the archive, so the destructor must not discard it.
    m_zip = nullptr;
}

ZipReader::ZipReader(const QString& path)
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip)
        throw PellError(QStringLiteral("Cannot open \"%1\" - %2").arg(path, openError(code)));
    // Member metadata is read once here; members() then serves it without touching libzip.
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        ZipMember member;
        const char* name = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        // A name libzip cannot return is kept as an empty string, so list indices still match
        // archive indices.
        member.name = name ? QString::fromUtf8(name) : QString();
        member.isFolder = member.name.endsWith(QLatin1Char('/'));
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(m_zip, zip_uint64_t(i), 0, &system, &attributes) == 0
            && system == ZIP_OPSYS_UNIX) {
            // Unix mode bits sit in the upper 16 bits of the external attributes. A mode of
            // 0120777 has type S_IFLNK and marks a link.
            const mode_t type = mode_t(attributes >> 16) & S_IFMT;
            member.isLink = type == S_IFLNK;
            member.isFolder = member.isFolder || type == S_IFDIR;
        }
        m_members.append(member);
    }
}

ZipReader::~ZipReader()
{
    if (m_zip)
        zip_discard(m_zip);
}

int ZipReader::find(const QString& name) const
{
    // Linear and case-insensitive; the first match wins.
    for (int i = 0; i < m_members.size(); ++i)
        if (m_members[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ZipReader::extract(int index, const QString& targetPath) const
{
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        throw PellError(libraryError(m_zip));
    QFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        zip_fclose(file);
        throw PellError(QStringLiteral("Cannot write \"%1\" - %2").arg(targetPath, target.errorString()));
    }
    // Copies in 64 KiB chunks; a zero read ends the member.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t read = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()));
        if (read < 0) {
            // The error text is taken before zip_fclose releases the file's error state.
            const QString reason = QStringLiteral("zip error %1: %2")
                                       .arg(zip_error_code_zip(zip_file_get_error(file)))
                                       .arg(QString::fromLocal8Bit(zip_error_strerror(zip_file_get_error(file))));
            zip_fclose(file);
            throw PellError(reason);
        }
        if (read == 0)
            break;
        // A short write counts as failure. The member is closed before throwing, and QFile closes
        // the target on return.
        if (target.write(buffer.constData(), read) != read) {
            zip_fclose(file);
            throw PellError(QStringLiteral("Cannot write \"%1\" - %2").arg(targetPath, target.errorString()));
        }
    }
    zip_fclose(file);
    // The data must be on the disk before a rename makes it the club's.
    if (!target.flush() || ::fsync(target.handle()) != 0)
        throw PellError(QStringLiteral("Cannot write \"%1\" - %2").arg(targetPath, target.errorString()));
}

void ZipReader::verify(int index) const
{
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        throw PellError(libraryError(m_zip));
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    zip_int64_t read = 0;
    // The data is thrown away; reading through to the end is what makes libzip check the length
    // and CRC.
    while ((read = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()))) > 0) {
    }
    const QString reason = read < 0 ? QStringLiteral("zip error %1: %2")
                                          .arg(zip_error_code_zip(zip_file_get_error(file)))
                                          .arg(QString::fromLocal8Bit(zip_error_strerror(zip_file_get_error(file))))
                                    : QString();
    zip_fclose(file);
    if (read < 0)
        throw PellError(reason);
}
