// The .NET side of the save-file exchange: compiled with mcs into the build folder at test time, so its
// assembly is named LevelProgress and the record type is LevelProgressManager+ProgressStatus.
//
//   write FILE RECORDS [--shared-flags]   RECORDS: "7:101:0,null,8:000:1" ("" = empty)
//   write-string FILE | write-object-array FILE RECORDS
//   read FILE      prints "LEVEL C0C1C2 CROWN" or "null" per entry, or "other" for another object
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class LevelProgressManager
{
    [Serializable]
    public class ProgressStatus
    {
        public int Level { get; set; }
        public bool[] Collected { get; set; }
        public bool GemComplete { get; set; }

        public ProgressStatus(int level)
        {
            Collected = new bool[3];
            GemComplete = false;
            Level = level;
        }
    }
}

public static class Peer
{
    static LevelProgressManager.ProgressStatus[] Parse(string text, bool sharedFlags)
    {
        var list = new List<LevelProgressManager.ProgressStatus>();
        bool[] shared = null;
        if (text.Length == 0) return list.ToArray();
        foreach (string entry in text.Split(','))
        {
            if (entry == "null") { list.Add(null); continue; }
            string[] parts = entry.Split(':');
            var status = new LevelProgressManager.ProgressStatus(int.Parse(parts[0]));
            for (int i = 0; i < 3; ++i) status.Collected[i] = parts[1][i] == '1';
            status.GemComplete = parts[2] == "1";
            if (sharedFlags)
            {
                if (shared == null) shared = status.Collected; else status.Collected = shared;
            }
            list.Add(status);
        }
        return list.ToArray();
    }

    static void Write(string file, object graph)
    {
        using (var stream = File.Create(file)) new BinaryFormatter().Serialize(stream, graph);
    }

    public static int Main(string[] args)
    {
        var options = new List<string>(args);
        bool sharedFlags = options.Remove("--shared-flags");
        switch (options[0])
        {
            case "write":
                Write(options[1], Parse(options[2], sharedFlags));
                return 0;
            case "write-string":
                Write(options[1], "ssf");
                return 0;
            case "write-object-array":
                // A plain object[] holding records: not a ProgressStatus[] to a .NET reader.
                Write(options[1], new List<object>(Parse(options[2], false)).ToArray());
                return 0;
            case "read":
                object graph;
                using (var stream = File.OpenRead(options[1])) graph = new BinaryFormatter().Deserialize(stream);
                var statuses = graph as LevelProgressManager.ProgressStatus[];
                if (statuses == null) { Console.WriteLine("other"); return 0; }
                foreach (var s in statuses)
                {
                    if (s == null) { Console.WriteLine("null"); continue; }
                    Console.WriteLine("{0} {1}{2}{3} {4}", s.Level, s.Collected[0] ? 1 : 0, s.Collected[1] ? 1 : 0,
                                      s.Collected[2] ? 1 : 0, s.GemComplete ? 1 : 0);
                }
                return 0;
        }
        Console.Error.WriteLine("unknown verb " + options[0]);
        return 2;
    }
}
