#include "tests/support/fake_jvm.h"

#include <algorithm>
#include <cstdarg>
#include <deque>
#include <map>
#include <string_view>

#include "tests/support/misuse.h"

namespace pelloran::test {
namespace {

constexpr std::string_view classType = "java/lang/Class";
constexpr std::string_view stringType = "java/lang/String";
constexpr std::string_view listType = "java/util/ArrayList";
constexpr std::string_view bytesType = "[B";
constexpr std::string_view resultType =
    "com/corvane/profiler/mireth/windows/WindowsVelmarith$ResolveResult";

struct Method {
  std::string_view type;
  std::string_view name;
  std::string_view signature;

  bool operator==(const Method&) const = default;
};

constexpr Method listInit{listType, "<init>", "(I)V"};
constexpr Method listSize{listType, "size", "()I"};
constexpr Method listGet{listType, "get", "(I)Ljava/lang/Object;"};
constexpr Method listAdd{listType, "add", "(Ljava/lang/Object;)Z"};
constexpr Method resultInit{resultType, "<init>",
                            "(Ljava/lang/String;Ljava/util/ArrayList;Ljava/lang/String;)V"};

jmethodID idOf(const Method& method) {
  return reinterpret_cast<jmethodID>(const_cast<Method*>(&method));
}

struct Object {
  std::string_view type;
  std::string text;            // Of a String; the name of a class; the bytes of an array.
  std::vector<Object*> items;  // Of a list; the fields of a result.
};

struct Reference {
  enum Kind { argument, local, global, deleted };

  Object* object;
  Kind kind;
};

// The state of one native call.
class Frame : public JNIEnv {
 public:
  explicit Frame(FakeJvm& owner);

  Object* create(std::string_view type, std::string text = {}) {
    return &heap.emplace_back(Object{type, std::move(text), {}});
  }

  template <typename Handle = jobject>
  Handle refer(Object* object, Reference::Kind kind = Reference::local) {
    if (object == nullptr) {
      return nullptr;
    }
    if (kind == Reference::local) {
      jvm.peakLocalReferences = std::max(jvm.peakLocalReferences, ++localCount);
    }
    return reinterpret_cast<Handle>(&references.emplace_back(Reference{object, kind}));
  }

  // An empty type stands for any.
  static Object& use(jobject handle, std::string_view type = {}) {
    const auto* reference = reinterpret_cast<Reference*>(handle);
    require(reference != nullptr && reference->kind != Reference::deleted, "a dead reference");
    require(type.empty() || reference->object->type == type, "an object of the wrong class");
    return *reference->object;
  }

  void drop(jobject handle, Reference::Kind kind) {
    auto* reference = reinterpret_cast<Reference*>(handle);
    require(reference != nullptr && reference->kind == kind, "the wrong reference deleted");
    reference->kind = Reference::deleted;
    localCount -= kind == Reference::local ? 1 : 0;
  }

  // A copy, so that AddressSanitizer sees a use after its release.
  char* pin(const Object& object) {
    std::vector<char> copy(object.text.c_str(), object.text.c_str() + object.text.size() + 1);
    char* data = copy.data();
    pins[data] = {&object, std::move(copy)};
    return data;
  }

  void unpin(const Object& object, const void* data) {
    require(pins.contains(data) && pins.at(data).first == &object, "the wrong data released");
    pins.erase(data);
  }

  Reply finish(jobject result) const;

  FakeJvm& jvm;
  std::optional<std::string> pending;

 private:
  std::deque<Object> heap;
  std::deque<Reference> references;
  std::size_t localCount = 0;
  std::map<const void*, std::pair<const Object*, std::vector<char>>> pins;
};

enum class Rule { legalWhilePending, cannotFail, mayThrow, mayFailSilently };

// Applies a JNI function's rule, and runs its body unless it is to fail.
template <typename Body>
auto enter(JNIEnv* env, Rule rule, Body body) {
  const Metering unmetered(nullptr);
  auto& frame = static_cast<Frame&>(*env);
  if (frame.jvm.onCall) {
    frame.jvm.onCall();
  }
  require(!frame.pending || rule == Rule::legalWhilePending, "a call with an exception pending");
  if (rule >= Rule::mayThrow && frame.jvm.jniFailures.nextFails()) {
    if (rule == Rule::mayThrow || !frame.jvm.failsSilently) {
      frame.pending = "failure " + std::to_string(frame.jvm.jniFailures.count - 1);
    }
    return decltype(body(frame))();
  }
  return body(frame);
}

void addClassFunctions(JNINativeInterface_& table) {
  table.FindClass = [](JNIEnv* env, const char* name) {
    return enter(env, Rule::mayThrow,
                 [&](Frame& frame) { return frame.refer<jclass>(frame.create(classType, name)); });
  };
  table.GetMethodID = [](JNIEnv* env, jclass type, const char* name, const char* signature) {
    return enter(env, Rule::mayThrow, [&](Frame& frame) {
      const Method wanted{frame.use(type, classType).text, name, signature};
      const auto known = {&listInit, &listSize, &listGet, &listAdd, &resultInit};
      const auto* found = std::ranges::find_if(known, [&](auto* m) { return *m == wanted; });
      require(found != known.end(), "no such method");
      return idOf(**found);
    });
  };
  table.IsInstanceOf = [](JNIEnv* env, jobject object, jclass type) {
    return enter(env, Rule::cannotFail, [&](Frame& frame) -> jboolean {
      return object == nullptr || frame.use(object).type == frame.use(type, classType).text;
    });
  };
  table.ThrowNew = [](JNIEnv* env, jclass type, const char* message) {
    return enter(env, Rule::cannotFail, [&](Frame& frame) {
      frame.pending = frame.use(type, classType).text + ": " + message;
      return JNI_OK;
    });
  };
  table.ExceptionCheck = [](JNIEnv* env) {
    return enter(env, Rule::legalWhilePending,
                 [](Frame& frame) -> jboolean { return frame.pending.has_value(); });
  };
}

void addReferenceFunctions(JNINativeInterface_& table) {
  table.NewGlobalRef = [](JNIEnv* env, jobject object) {
    return enter(env, Rule::mayFailSilently,
                 [&](Frame& frame) { return frame.refer(&frame.use(object), Reference::global); });
  };
  table.DeleteGlobalRef = [](JNIEnv* env, jobject object) {
    enter(env, Rule::legalWhilePending,
          [&](Frame& frame) { frame.drop(object, Reference::global); });
  };
  table.DeleteLocalRef = [](JNIEnv* env, jobject object) {
    enter(env, Rule::legalWhilePending,
          [&](Frame& frame) { frame.drop(object, Reference::local); });
  };
}

void addMethodFunctions(JNINativeInterface_& table) {
  table.NewObjectV = [](JNIEnv* env, jclass type, jmethodID method, va_list arguments) {
    return enter(env, Rule::mayThrow, [&](Frame& frame) {
      const Method& constructor = method == idOf(listInit) ? listInit : resultInit;
      require(method == idOf(constructor) && frame.use(type, classType).text == constructor.type,
              "the wrong constructor");
      Object* object = frame.create(constructor.type);
      if (constructor == resultInit) {
        for (const std::string_view fieldType : {stringType, listType, stringType}) {
          jobject field = va_arg(arguments, jobject);
          object->items.push_back(field != nullptr ? &frame.use(field, fieldType) : nullptr);
        }
      }
      return frame.refer(object);
    });
  };
  table.CallIntMethodV = [](JNIEnv* env, jobject list, jmethodID method, va_list) {
    require(method == idOf(listSize), "the wrong method");
    return enter(env, Rule::mayThrow, [&](Frame& frame) {
      return static_cast<jint>(frame.use(list, listType).items.size());
    });
  };
  table.CallObjectMethodV = [](JNIEnv* env, jobject list, jmethodID method, va_list arguments) {
    require(method == idOf(listGet), "the wrong method");
    const auto index = static_cast<std::size_t>(va_arg(arguments, jint));
    return enter(env, Rule::mayThrow, [&](Frame& frame) {
      return frame.refer(frame.use(list, listType).items.at(index));
    });
  };
  table.CallBooleanMethodV = [](JNIEnv* env, jobject list, jmethodID method, va_list arguments) {
    require(method == idOf(listAdd), "the wrong method");
    jobject element = va_arg(arguments, jobject);
    return enter(env, Rule::mayThrow, [&](Frame& frame) -> jboolean {
      frame.use(list, listType).items.push_back(&frame.use(element, stringType));
      return JNI_TRUE;
    });
  };
}

void addDataFunctions(JNINativeInterface_& table) {
  table.NewStringUTF = [](JNIEnv* env, const char* text) {
    return enter(env, Rule::mayThrow, [&](Frame& frame) {
      return frame.refer<jstring>(frame.create(stringType, text));
    });
  };
  table.GetStringUTFChars = [](JNIEnv* env, jstring text, jboolean*) -> const char* {
    return enter(env, Rule::mayFailSilently,
                 [&](Frame& frame) { return frame.pin(frame.use(text, stringType)); });
  };
  table.ReleaseStringUTFChars = [](JNIEnv* env, jstring text, const char* data) {
    enter(env, Rule::legalWhilePending, [&](Frame& frame) { frame.unpin(frame.use(text), data); });
  };
  table.GetArrayLength = [](JNIEnv* env, jarray array) {
    return enter(env, Rule::cannotFail, [&](Frame& frame) {
      return static_cast<jsize>(frame.use(array, bytesType).text.size());
    });
  };
  table.GetByteArrayElements = [](JNIEnv* env, jbyteArray array, jboolean*) {
    return enter(env, Rule::mayFailSilently, [&](Frame& frame) {
      return reinterpret_cast<jbyte*>(frame.pin(frame.use(array, bytesType)));
    });
  };
  table.ReleaseByteArrayElements = [](JNIEnv* env, jbyteArray array, jbyte* data, jint mode) {
    require(mode == 0, "the wrong release mode");
    enter(env, Rule::legalWhilePending, [&](Frame& frame) { frame.unpin(frame.use(array), data); });
  };
}

Frame::Frame(FakeJvm& owner) : jvm(owner) {
  static const JNINativeInterface_ table = [] {
    JNINativeInterface_ entries{};
    addClassFunctions(entries);
    addReferenceFunctions(entries);
    addMethodFunctions(entries);
    addDataFunctions(entries);
    return entries;
  }();
  functions = &table;
}

std::optional<std::string> textOf(const Object* object) {
  return object != nullptr ? std::optional(object->text) : std::nullopt;
}

Reply Frame::finish(jobject result) const {
  require(pins.empty(), "data left pinned");
  for (const Reference& reference : references) {
    require(reference.kind != Reference::global, "a global reference left behind");
    require(reference.kind != Reference::local || reference.object->type != stringType,
            "a String's local reference left behind");
  }
  if (pending) {
    return {.thrown = pending};
  }

  const std::vector<Object*>& fields = use(result, resultType).items;
  Reply reply{.error = textOf(fields[0]), .log = textOf(fields[2])};
  if (fields[1] != nullptr) {
    reply.names.emplace();
    for (const Object* name : fields[1]->items) {
      reply.names->push_back(name->text);
    }
  }
  return reply;
}

jstring argument(Frame& frame, const std::optional<std::string>& text) {
  return text ? frame.refer<jstring>(frame.create(stringType, *text), Reference::argument)
              : nullptr;
}

jbyteArray argument(Frame& frame, const std::optional<Bytes>& bytes) {
  return bytes ? frame.refer<jbyteArray>(frame.create(bytesType, {bytes->begin(), bytes->end()}),
                                         Reference::argument)
               : nullptr;
}

jobject argument(Frame& frame, const std::optional<Request::List>& elements) {
  if (!elements) {
    return nullptr;
  }
  Object* list = frame.create(listType);
  for (const Request::Element& element : *elements) {
    if (const auto* text = std::get_if<std::string>(&element)) {
      list->items.push_back(frame.create(stringType, *text));
    } else if (std::holds_alternative<int>(element)) {
      list->items.push_back(frame.create("java/lang/Integer"));
    } else {
      list->items.push_back(nullptr);
    }
  }
  return frame.refer(list, Reference::argument);
}

}  // namespace

Reply FakeJvm::call(const Request& request) {
  Frame frame(*this);
  jstring debugHelpPath = argument(frame, request.debugHelpPath);
  jstring searchPath = argument(frame, request.searchPath);
  jstring modulePath = argument(frame, request.modulePath);
  jobject hexOffsets = argument(frame, request.hexOffsets);
  jbyteArray debugDirectories = argument(frame, request.debugDirectories);
  return frame.finish(metered(meter, [&] {
    return doResolve(&frame, nullptr, debugHelpPath, searchPath, modulePath, hexOffsets,
                     request.imageSize, debugDirectories);
  }));
}

std::ostream& operator<<(std::ostream& out, const Reply& reply) {
  out << "{error: " << reply.error.value_or("null") << ", names:";
  for (const std::string& name : reply.names.value_or(std::vector<std::string>{"null"})) {
    out << ' ' << name;
  }
  return out << ", log: " << reply.log.value_or("null")
             << ", thrown: " << reply.thrown.value_or("null") << '}';
}

}  // namespace pelloran::test
