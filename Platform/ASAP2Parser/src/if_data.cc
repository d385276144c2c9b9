// IF_DATA blocks: the record with its blob (the block's text), the ASAP1B_CCP
// KP_BLOB/DP_BLOB slots, and the blob offsets of the A2ML nodes.
#include <cstring>

#include "a2ml.h"
#include "parser.h"

namespace asap2 {
namespace {

// Reads an IF_DATA block token by token up to the /end that closes it. It keeps the name and
// position and, for an ASAP1B_CCP block, the numbers after KP_BLOB and DP_BLOB, packed into
// little-endian byte chunks. When the settings want a blob for the name, the block's source text
// is also decoded into the arena. SetAmlOffsets re-lexes those blobs to find each top-level
// element and emits, for each child of the matching A2ML type, where that element starts, so it
// depends on the blobs ParseIfData filled. ParseModuleIfData runs both and then delivers the
// record.
bool SameWord(std::string_view a, std::string_view b, bool no_case) {
  if (a.size() != b.size()) return false;
  if (!no_case) return a == b;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// Start of "/begin" written before `name` (only blanks between), or null.
const char* BeginBefore(const char* name, const char* buffer_start) {
  const char* p = name;
  while (p > buffer_start && (p[-1] == ' ' || p[-1] == '\t' || p[-1] == '\r' || p[-1] == '\n')) --p;
  // Fewer than six bytes before the blanks cannot hold "/begin", so null is returned without
  // reading before the buffer.
  if (p - buffer_start < 6) return nullptr;
  static const char kBegin[] = "/begin";
  for (int i = 0; i < 6; ++i) {
    char c = p[-6 + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kBegin[i]) return nullptr;
  }
  return p - 6;
}

// Packs `values` little-endian with the byte widths of `widths`.
Asap2BlobChunk* PackSlot(Arena& arena, const int64_t* values, int count, const int* widths) {
  int size = 0;
  // Example: KP_BLOB 1 0x12345678 3 with widths 2, 4, 2 gives 8 bytes: 01 00 78 56 34 12 03 00.
  for (int i = 0; i < count; ++i) size += widths[i];
  auto* bytes = static_cast<uint8_t*>(arena.Allocate(static_cast<size_t>(size) + 1));
  int o = 0;
  for (int i = 0; i < count; ++i)
    for (int b = 0; b < widths[i]; ++b)
      bytes[o++] = static_cast<uint8_t>(static_cast<uint64_t>(values[i]) >> (8 * b));
  auto* chunk = arena.New<Asap2BlobChunk>();
  chunk->size = static_cast<uint32_t>(size);
  chunk->bytes = bytes;
  return chunk;
}

}  // namespace

// /begin IF_DATA Name ... /end IF_DATA, the body read without interpretation.
bool Parser::ParseIfData(const Token& name_tok, Asap2IfData** out) {
  // *out is set before any token is read, so a false return still leaves the caller the partly
  // filled record.
  auto* rec = obj_->New<Asap2IfData>();
  *out = rec;
  rec->line = name_tok.line;
  rec->file = Cur().path.c_str();
  const bool no_case = s_.Allows(kAsap2NoCaseSensitivityInIfData);
  const char* start = BeginBefore(name_tok.p, Cur().bytes.data());
  // The missing-A2ML warning is given once per parser; it names the next word, or "?" when the
  // next token is not a word.
  if (!aml_tree_ && !warned_no_a2ml_) {
    warned_no_a2ml_ = true;
    Token peek = Peek();
    Warn(Diag::kNoA2ml, name_tok.line, {peek.kind == Tk::kWord ? peek.text() : "?"});
  }
  Token t = RawNext();
  bool ccp = false;
  if (t.kind == Tk::kWord || t.kind == Tk::kString) {
    rec->name = ArenaCopy(t);
    ccp = SameWord(t.text(), "ASAP1B_CCP", no_case);
    t = RawNext();
  }
  // depth counts the inner /begin blocks not yet closed; only an /end at depth 0 closes IF_DATA.
  int depth = 0;
  int64_t kp[3], dp[2];
  int nkp = -1, ndp = -1;
  const char* end = nullptr;
  for (;;) {
    if (stopped_) return false;
    switch (t.kind) {
      case Tk::kEof:
        return Error(Diag::kUnexpectedEof, t, {"IF_DATA"});
      case Tk::kBegin:
        ++depth;
        break;
      case Tk::kEnd:
        if (depth == 0) {
          Token close = RawNext();
          // When kAsap2DifferentBlockBrackets is allowed, a wrong word after the outer /end only
          // warns. end still points just past that word, and that is where the blob stops.
          if (close.kind != Tk::kWord || close.kw != Kw::kIF_DATA) {
            if (!s_.Allows(kAsap2DifferentBlockBrackets))
              return Error(Diag::kEndMismatchError, close, {close.text(), "IF_DATA"});
            Warn(Diag::kEndMismatch, close.line, {close.text(), "IF_DATA"});
          }
          end = close.p + close.len;
          break;
        }
        --depth;
        // The word after an inner /end names the block that ends
        // ("/end KP_BLOB"): it opens no slot.
        t = RawNext();
        if (t.kind == Tk::kWord) t = RawNext();
        continue;
      case Tk::kWord:
        if (ccp &&
            (SameWord(t.text(), "KP_BLOB", no_case) || SameWord(t.text(), "DP_BLOB", no_case))) {
          // KP_BLOB and DP_BLOB are recognised at any depth, inside a /begin block or not; their
          // first letter tells them apart.
          bool is_kp = t.text()[0] == 'K' || t.text()[0] == 'k';
          int64_t* vals = is_kp ? kp : dp;
          int cap = is_kp ? 3 : 2;
          int n = 0;
          for (t = RawNext(); t.kind == Tk::kNumber; t = RawNext()) {
            int64_t v;
            if (!TokenToI64(t, &v)) return Error(Diag::kBadNumber, t, {t.text()});
            if (n < cap) vals[n] = v;
            ++n;
          }
          (is_kp ? nkp : ndp) = n < cap ? n : cap;
          continue;  // t is already the next token
        }
        break;
      default:
        break;
    }
    if (end) break;
    t = RawNext();
  }
  static constexpr int kKpWidths[3] = {2, 4, 2};
  static constexpr int kDpWidths[2] = {2, 4};
  if (nkp > 0) rec->kp_blob = PackSlot(*obj_, kp, nkp, kKpWidths);
  if (ndp > 0) rec->dp_blob = PackSlot(*obj_, dp, ndp, kDpWidths);
  if (s_.WantsBlob(rec->name)) {
    std::string_view text;
    std::string synthetic;
    if (start) {
      // The blob runs from "/begin" to the end of the closing word, so it includes "/end IF_DATA".
      text = std::string_view(start, static_cast<size_t>(end - start));
    } else {
      // When no "/begin" precedes the token, the same prefix is rebuilt, so the blob still starts
      // with the three tokens SetAmlOffsets skips.
      synthetic = "/begin IF_DATA " + std::string(name_tok.p + name_tok.len, end);
      text = synthetic;
    }
    size_t cap = MaxDecodedSize(text, Cur().enc);
    auto* bytes = static_cast<char*>(obj_->Allocate(cap));
    (void)CopyText(bytes, cap, text, Cur().enc, false);
    auto* chunk = obj_->New<Asap2BlobChunk>();
    // The size is taken with strlen on the decoded text, so it stops at the first zero byte there.
    chunk->size = static_cast<uint32_t>(std::strlen(bytes));
    chunk->bytes = reinterpret_cast<const uint8_t*>(bytes);
    rec->blob = chunk;
  }
  return true;
}

bool Parser::ParseModuleIfData(const Token& begin) {
  Asap2IfData* rec;
  // The offsets are emitted before the record is delivered; a failure in either step delivers
  // nothing.
  if (!ParseIfData(begin, &rec) || !SetAmlOffsets(rec)) return false;
  return Deliver(s_.cb.if_data, static_cast<const Asap2IfData*>(rec), begin.line);
}

// Gives the named children of each record's A2ML type node the offset at which
// their element starts in the record's blob (-1 when the block lacks it). The
// tree is changed by the call, when the calls before it were made.
bool Parser::SetAmlOffsets(const Asap2IfData* list) {
  if (!aml_tree_) return true;
  const bool no_case = s_.Allows(kAsap2NoCaseSensitivityInIfData);
  // The IF_DATA node is looked up by name first. Failing that, the top-level node whose type name
  // is IF_DATA in any case is used.
  const Asap2AmlNode* if_data = FindAmlNode(aml_tree_, "IF_DATA", no_case);
  // Older descriptions declare "taggedunion if_data { ... };" without a block.
  for (const Asap2AmlNode* n = aml_tree_; !if_data && n; n = n->next)
    if (n->type_name && SameWord(n->type_name, "IF_DATA", true)) if_data = n;
  if (!if_data || !if_data->children) return true;
  std::vector<AmlOffset> offsets;
  for (const Asap2IfData* rec = list; rec; rec = rec->next) {
    if (!rec->name) continue;
    const Asap2AmlNode* type = FindAmlNode(if_data->children->first, rec->name, no_case);
    if (!type || !type->children) continue;
    struct Candidate {
      std::string_view word;
      int32_t offset;
    };
    std::vector<Candidate> found;
    if (rec->blob) {
      const char* text = reinterpret_cast<const char*>(rec->blob->bytes);
      Lexer lex(text, text + rec->blob->size);
      // Skipping three tokens relies on every blob starting with "/begin IF_DATA Name", as
      // ParseIfData writes it.
      for (int i = 0; i < 3; ++i) (void)lex.Next();  // /begin IF_DATA Name
      int depth = 0;
      // Only depth-0 words and blocks are recorded, and numbers and strings are not. A block is
      // recorded under the word after its /begin, at the offset of the /begin. Example: "/begin
      // IF_DATA ABC /begin QP 1 /end QP MODE" gives QP at 19 and MODE at 39.
      for (Token t = lex.Next(); t.kind != Tk::kEof; t = lex.Next()) {
        if (t.kind == Tk::kBegin) {
          Token n = lex.Next();
          if (depth == 0) found.push_back({n.text(), static_cast<int32_t>(t.p - text)});
          ++depth;
        } else if (t.kind == Tk::kEnd) {
          (void)lex.Next();
          if (--depth < 0) break;
        } else if (t.kind == Tk::kWord && depth == 0) {
          found.push_back({t.text(), static_cast<int32_t>(t.p - text)});
        }
      }
    }
    // Every child of the type gets one entry per record: the offset of the first found word
    // matching its name, or -1. Children without a name always get -1.
    for (const Asap2AmlNode* c = type->children->first; c; c = c->next) {
      AmlOffset item{const_cast<Asap2AmlNode*>(c), -1};
      for (size_t i = 0; c->name && i < found.size(); ++i) {
        if (SameWord(found[i].word, c->name, no_case)) {
          item.offset = found[i].offset;
          break;
        }
      }
      offsets.push_back(item);
    }
  }
  if (offsets.empty()) return true;
  // The local vector ends with this call, so the entries are copied into arena memory first.
  auto* items = static_cast<AmlOffset*>(obj_->Allocate(offsets.size() * sizeof(AmlOffset)));
  std::memcpy(items, offsets.data(), offsets.size() * sizeof(AmlOffset));
  return Emit(AmlOffsetsCall(items, offsets.size()));
}

}  // namespace asap2
